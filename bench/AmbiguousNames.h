#pragma once

// Which names no weighing can tell apart: the same bytes are real words both
// as Korean in CP949 and as Chinese (GBK, Big5) or Japanese (Shift-JIS), by
// every line of Debian's word lists. 搬去 in GBK is 결혼 in CP949; one
// character is one syllable. Such a name, foreign or Korean, is mended or
// left alone by the priors alone, so these counts bound what 깨진 한글 이름
// 고치기 can reach on each set of names.
#include <QByteArray>
#include <QSet>
#include <QString>

class AmbiguousNames {
  public:
    AmbiguousNames();  // reads the lists: a second or two

    // Whether the bytes, read as CP949, are Hangul words (and ASCII) and, read
    // as GBK, Big5 or Shift-JIS, are Chinese or Japanese words.
    bool IsAmbiguous(const QByteArray& bytes) const;
    // Each half of that.
    bool ReadsAsKoreanWords(const QByteArray& bytes) const;
    bool ReadsAsChineseOrJapaneseWords(const QByteArray& bytes) const;

  private:
    QSet<QString> m_korean;
    QSet<QString> m_chinese;
    QSet<QString> m_japanese;
};
