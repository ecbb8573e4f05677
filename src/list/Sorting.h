#pragma once

#include <QStringList>

struct Workspace;

enum SortKey {
    SortByName = 0,
    SortByPath = 3,
    SortBySize = 4,
    SortByModified = 5,
    SortByCreated = 6,
    SortByTaken = 7,  // date taken (photos) or made (videos), then by name
};

struct SortParams {
    int direction;  // +1 ascending, -1 descending
    SortKey key;
};

// The twelve criteria in the order the dialog offers them.
const QStringList& SortOptionTexts();
SortParams SortParamsForOption(int option);

// Sorts the rows by their entries (never by column texts); rows with equal
// keys keep their order; selection and focus stay with their entries.
void SortRows(Workspace& ws, SortParams params);
// "경로목록 정렬".
void OnSortList(Workspace& ws);
