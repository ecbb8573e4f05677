#pragma once

// Every tenth line of a word list (from its first line, counting from 0) is
// left out of the syllable tables, so that 깨진 한글 이름 고치기 is measured on
// words the tables never saw.
constexpr bool IsHeldOutLine(long lineIndex) {
    return lineIndex % 10 == 7;
}

// Those lines, and the lines of lists the tables never read, fall in two
// halves by tens of lines: the weights were tuned on the first, the tests
// and the benchmark measure the second.
constexpr bool IsTuningLine(long lineIndex) {
    return (lineIndex / 10) % 2 == 0;
}
