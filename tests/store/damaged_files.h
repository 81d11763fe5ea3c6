#pragma once
// Store files with syntax that a reader can take more than one way, each
// holding the best scores 120 and 45 (as far as QSettings reads them) among
// other lines, and files made from a good one by small random damage.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace mombaro::testing {

struct DamagedFile {
    std::string label;
    QByteArray bytes;
};

inline std::vector<DamagedFile> damagedFiles()
{
    return {
        {"unclosedQuoteBeforeTheScores", "[General]\nNote=\"a note\nHiscoreA=120\nHiscoreB=45\n"},
        {"unclosedQuoteAfterTheScores", "[General]\nHiscoreA=120\nHiscoreB=45\nNote=\"a note\n"},
        {"unclosedQuoteInAName", "[General]\nHiscoreA=120\nNo\"te=1\nHiscoreB=45\n"},
        {"unclosedQuoteInAnotherSection", "[General]\nHiscoreA=120\n[Other]\nx=\"open\n[General]\nHiscoreB=45\n"},
        {"bracketThenCarriageReturnInTheHeader", "; best scores\n[\reneral]\nHiscoreA=120\nHiscoreB=45\n"},
        {"bracketThenLineBreakInTheHeader", "[\nGeneral]\nHiscoreA=120\nHiscoreB=45\n"},
        {"emptySectionName", "[]General]\nHiscoreA=120\nHiscoreB=45\n"},
        {"commentInTheSectionName", "[;General]\nHiscoreA=120\nHiscoreB=45\n"},
        {"quoteAfterTheSectionHeader", "[General]\"HiscoreA=120\nHiscoreB=45\n"},
        {"bracketInANameThenAQuote", "[General]\nH[scoreA=120\nHiscoreB=4\"\n,ote=\"a, b\"\n"},
        {"bracketThenCarriageReturn", "[General]\nHiscoreA=120\n[\rHiscoreB=45\n"},
        {"bracketThenCarriageReturnAtTheEnd", "[General]\nHiscoreA=120\nHiscoreB=45\n[\r"},
        {"bracketThenCarriageReturnFirst", "[\r[General]\nHiscoreA=120\nHiscoreB=45\n"},
        {"unclosedSectionThenCarriageReturn", "[Other\rx=1\n[General]\nHiscoreA=120\nHiscoreB=45\n"},
        {"wideEscapeInTheName", "[General]\nHiScore%U0041=120\nHiscoreB=45\n"},
        {"shortWideEscape", "[General]\nHiscoreA=120\nHiscoreB=45\nx%U00=1\n"},
        {"wideEscapeAtTheEndOfAName", "[General]\nHiscoreA%U=7\nHiscoreA=120\nHiscoreB=45\n"},
        {"wideEscapeOfASlash", "[General]\nHiscoreA=120\nHiscoreB=45\na%U002Fb=1\n"},
        {"wideEscapeInASectionName", "[%U0047eneral]\nHiscoreA=120\nHiscoreB=45\n"},
        {"escapedLineBreakAtTheEnd", "[General]\nHiscoreA=120\nHiscoreB=45\nx=1\\"},
        {"escapedLineBreakBeforeTheScores", "[General]\nx=1\\\nHiscoreA=120\nHiscoreB=45\n"},
        {"carriageReturnsOnly", "[General]\rHiscoreA=120\rHiscoreB=45\r"},
        {"quoteInAComment", "[General]\n; \"quoted\nHiscoreA=120\nHiscoreB=45\n"},
        {"zeroByte", QByteArray("[General]\nHiscoreA=120\nHiscoreB=45\nx=a\0b\n", 35)},
        {"byteOrderMarkInTheMiddle", "[General]\nHiscoreA=120\n\xef\xbb\xbfHiscoreB=45\n"},
        {"valueWithoutName", "[General]\n=5\nHiscoreA=120\nHiscoreB=45\n"},
        {"nameWithoutValue", "[General]\nHiscoreA=120\nHiscoreB=45\njunk\n"},
        {"spacesAroundTheName", "[General]\n  HiscoreA  =120\nHiscoreB=45\n"},
        {"generalInAnotherCase", "[GENERAL]\nHiscoreA=120\n[general]\nHiscoreB=45\n"},
    };
}

// A good store file with a few lines that are not ours.
inline QByteArray goodFile()
{
    return "; best scores\n[General]\nHiscoreA=120\nHiscoreB=45\nNote=\"a, b\"\nPath=C:\\\\x\n\n"
           "[Window]\nLeft=10\nSize=@Size(383 580)\n";
}

// goodFile() with one to three bytes put in, taken out or replaced at random
// places, the bytes drawn from those INI syntax gives a meaning to. The same
// seed always gives the same file.
inline QByteArray damagedGoodFile(std::uint32_t seed)
{
    static const char kSyntax[] = "\"[]\r\n\\%U;=,@\t #0A";
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QByteArray bytes = goodFile();
    const int changes = 1 + static_cast<int>(next() % 3);
    for (int i = 0; i < changes; ++i) {
        const auto at = static_cast<qsizetype>(next() % static_cast<std::uint32_t>(bytes.size()));
        const char c = kSyntax[next() % (sizeof kSyntax - 1)];
        switch (next() % 3) {
        case 0: bytes.insert(at, c); break;
        case 1: bytes.remove(at, 1); break;
        default: bytes[at] = c; break;
        }
    }
    return bytes;
}

} // namespace mombaro::testing
