#pragma once

struct Workspace;
class HanjaDictionary;

// The Korean commands of the "도구(&O)" menu. Like the others they rewrite
// only the planned names of the rows, so "원래 이름으로" undoes them, and leave
// every name they do not change exactly as it was, raw bytes and all.

// "깨진 한글 이름 고치기": proposes the CP949 reading of each broken name,
// lets the user drop any, and mends the rest.
void OnFixBrokenHangul(Workspace& ws);
// "한자를 한글로", with the dictionary of libhangul-data.
void OnHanjaToHangul(Workspace& ws);
// The same with a given dictionary; none: a message, and nothing changes.
void HanjaToHangulPass(Workspace& ws, const HanjaDictionary* dictionary);
// "로마자로 바꾸기", after asking its options.
void OnRomanize(Workspace& ws);
