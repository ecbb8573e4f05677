#pragma once

// Every tenth line of a word list (from its first line, counting from 0) is
// left out of the syllable tables, so that tests measure 깨진 한글 이름 고치기
// on words the tables never saw.
constexpr bool IsHeldOutLine(long lineIndex) {
    return lineIndex % 10 == 7;
}
