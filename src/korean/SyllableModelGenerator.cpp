// Run at build time: counts which syllables (or Chinese characters) words use
// and which follow which, from Debian's word lists, and writes them out as C++
// strings of bytes for SyllableModel. Every tenth line of each list is left out, so that
// tests can measure the model on words it never saw.
//   syllable_model_gen OUT.cpp korean LIST... -- chinese LIST...
// A list is read by its name: hunspell's .dic (word/flags), libhangul's
// hanja.txt (reading:hanja:meaning), or a Rime .dict.yaml (word<TAB>pinyin).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeldOutLines.h"

namespace {

std::u32string DecodeUtf8(const std::string& bytes) {
    std::u32string text;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = bytes[i];
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < bytes.size(); ++k)
            c = (c << 6) | (bytes[i + k] & 0x3F);
        text.push_back(c);
        i += length;
    }
    return text;
}

// hunspell-ko writes its words in conjoining jamo (ᄀ U+1100, ᅡ U+1161, ᆨ
// U+11A8): each initial, medial and optional final make one syllable.
std::u32string ComposeJamo(const std::u32string& text) {
    std::u32string composed;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0x1100 && c <= 0x1112 && i + 1 < text.size() && text[i + 1] >= 0x1161 &&
            text[i + 1] <= 0x1175) {
            char32_t syllable = 0xAC00 + ((c - 0x1100) * 21 + (text[i + 1] - 0x1161)) * 28;
            i += 1;
            if (i + 1 < text.size() && text[i + 1] >= 0x11A8 && text[i + 1] <= 0x11C2)
                syllable += text[++i] - 0x11A7;
            composed.push_back(syllable);
        } else {
            composed.push_back(c);
        }
    }
    return composed;
}

bool IsHangul(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}
// The unified ideographs of the Basic Multilingual Plane, where GBK and Big5 are.
bool IsHanzi(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

// The word on a line of a list, by the list's kind; empty when the line holds none.
std::string WordOnLine(const std::string& path, const std::string& line, bool& inBody) {
    if (path.ends_with(".dic"))
        return line.substr(0, line.find('/'));
    if (path.ends_with(".yaml")) {
        if (line == "...") {
            inBody = true;
            return {};
        }
        return inBody && !line.starts_with('#') ? line.substr(0, line.find('\t')) : std::string();
    }
    return line.starts_with('#') ? std::string() : line.substr(0, line.find(':'));
}

// How much a word counts: Rime's lists give how often each word is typed, and
// a word in common use counts more, by the length of that number in bits, so
// that a common character read from a name's bytes is likelier than a rare
// one. Lists without a frequency count each word once.
uint32_t WeightOnLine(const std::string& path, const std::string& line) {
    if (!path.ends_with(".yaml"))
        return 1;
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos)
        return 1;
    const std::string field = line.substr(tab + 1);
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
        return 1;  // a share of a reading ("99.93%"), or no number
    const unsigned long long frequency = std::stoull(field);
    return 1 + uint32_t(std::bit_width(frequency));
}

struct Counts {
    std::map<char16_t, uint32_t> unigrams;
    std::map<char16_t, uint32_t> contexts;      // 0: a word's start
    std::map<uint32_t, uint32_t> bigrams;       // previous << 16 | next; next 0: the word's end
    std::map<char16_t, uint32_t> contextTypes;  // how many different characters follow
};

Counts CountWords(const std::vector<std::string>& paths, bool (*wanted)(char32_t)) {
    std::map<std::u32string, uint32_t> words;  // each word's weight
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in) {
            std::cerr << "syllable_model_gen: cannot read " << path << '\n';
            std::exit(1);
        }
        std::string line;
        bool inBody = false;
        for (long index = 0; std::getline(in, line); ++index) {
            const std::u32string word = ComposeJamo(DecodeUtf8(WordOnLine(path, line, inBody)));
            if (IsHeldOutLine(index) || word.empty())
                continue;
            bool all = true;
            for (char32_t c : word)
                all = all && wanted(c);
            // A single character's frequency is its prior as a name of its own.
            if (all)
                words[word] =
                    std::max(words[word], word.size() == 1 ? WeightOnLine(path, line) : 1u);
        }
    }
    Counts counts;
    for (const auto& [word, weight] : words) {
        char16_t previous = 0;
        for (size_t i = 0; i <= word.size(); ++i) {
            const char16_t next = i < word.size() ? char16_t(word[i]) : 0;
            if (next)
                counts.unigrams[next] += weight;
            counts.contexts[previous] += weight;
            uint32_t& pair = counts.bigrams[uint32_t(previous) << 16 | next];
            if (pair == 0)
                ++counts.contextTypes[previous];
            pair += weight;
            previous = next;
        }
    }
    return counts;
}

// Each number as four bytes, least significant first.
void Put(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(char(value >> shift & 0xFF));
}

// The counts as one string of bytes (the layout SyllableModel reads): a
// compiler reads a long string in moments, where a table of a quarter of a
// million rows took half a minute under the sanitizers.
void Write(std::ofstream& out, const std::string& name, const Counts& counts) {
    std::string bytes;
    Put(bytes, uint32_t(counts.unigrams.size()));
    Put(bytes, uint32_t(counts.contexts.size()));
    Put(bytes, uint32_t(counts.bigrams.size()));
    for (auto [c, n] : counts.unigrams) {
        Put(bytes, c);
        Put(bytes, n);
    }
    for (auto [c, n] : counts.contexts) {
        Put(bytes, c);
        Put(bytes, n);
        Put(bytes, counts.contextTypes.at(c));
    }
    for (auto [pair, n] : counts.bigrams) {
        Put(bytes, pair);
        Put(bytes, n);
    }
    out << "extern const SyllableCounts k" << name << "Counts = {\n";
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0)
            out << (i ? "\"\n\"" : "\"");
        const unsigned char byte = bytes[i];
        out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
    out << "\",\n" << bytes.size() << "};\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::cerr << "usage: syllable_model_gen OUT.cpp korean LIST... -- chinese LIST...\n";
        return 2;
    }
    std::vector<std::string> korean, chinese;
    std::vector<std::string>* lists = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "korean")
            lists = &korean;
        else if (arg == "chinese")
            lists = &chinese;
        else if (arg != "--" && lists)
            lists->push_back(arg);
    }
    std::ofstream out(argv[1]);
    out << "// Made by syllable_model_gen from Debian's word lists; do not edit.\n"
           "#include \"SyllableModel.h\"\n\n";
    const Counts koreanCounts = CountWords(korean, IsHangul);
    const Counts chineseCounts = CountWords(chinese, IsHanzi);
    Write(out, "Korean", koreanCounts);
    Write(out, "Chinese", chineseCounts);
    out.close();
    if (!out) {
        std::cerr << "syllable_model_gen: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
