#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What the template dialog shows under the template while it is typed.
struct TemplatePreview {
    QStringList names;  // "present name → planned name" of the first rows
    // One per name, as the list marks its rows: the name clashes with another
    // row's or one on disk; a field was missing.
    std::vector<bool> clashing;
    std::vector<bool> lacking;
    int lackingRows = 0;  // rows lacking a field
    QString error;        // what is wrong with the template or the options
};

// What "정보로 이름 짓기" asks of its dialog, and what it gets back.
struct TemplateRequest {
    QString m_strTemplate;  // the first text field
    QString m_strShift;     // time correction, "+9:00"
    QString m_strStart = QStringLiteral("1");
    QString m_strStep = QStringLiteral("1");
    QString m_strDigits = QStringLiteral("3");
    bool m_bPerFolder = false;
    int m_nMissing = 0;  // 0 keep the name, 1 modified time for a date, 2 leave the field empty
    bool m_bPairs = true;
    bool m_bDedupe = true;  // "이름이 겹치면 _1, _2 붙이기"
    // Called as the answers change; the command plans the first rows with them.
    std::function<TemplatePreview(const TemplateRequest&)> preview;
};

// The options of a missing field, in the order the dialog lists them.
inline QStringList MissingFieldTexts() {
    return {QStringLiteral("이름을 그대로 두고 '정보 없음' 표시"),
            QStringLiteral("날짜가 없으면 수정한 시각으로"),
            QStringLiteral("없는 항목은 비워 두기")};
}
