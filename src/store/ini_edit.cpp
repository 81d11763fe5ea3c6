#include "store/ini_edit.h"

#include "game/score_store.h"

#include <vector>

namespace mombaro::store {

namespace {

struct Line {
    qsizetype begin = 0;   // first byte of the line
    qsizetype end = 0;     // one past its line break
    QByteArray breakBytes; // the line break it ends with ("" at the end of the file)
    enum Kind { Other, Section, Value } kind = Other;
    QString name; // the section's or the value's name, unescaped
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Names are stored with "%XX" and "%UXXXX" escapes and "\" for "/".
QString unescapeName(QByteArrayView raw)
{
    QString name;
    qsizetype plainStart = 0;
    auto flushPlain = [&](qsizetype upTo) {
        name += QString::fromUtf8(raw.sliced(plainStart, upTo - plainStart));
    };
    for (qsizetype i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '\\') {
            flushPlain(i);
            name += u'/';
            plainStart = ++i;
            continue;
        }
        if (c == '%') {
            const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype first = i + (wide ? 2 : 1);
            int code = 0;
            bool ok = first + digits <= raw.size();
            for (qsizetype k = 0; ok && k < digits; ++k) {
                const int h = hexValue(raw[first + k]);
                ok = h >= 0;
                code = code * 16 + h;
            }
            if (ok) {
                flushPlain(i);
                name += QChar(static_cast<char16_t>(code));
                i = first + digits;
                plainStart = i;
                continue;
            }
        }
        ++i;
    }
    flushPlain(raw.size());
    return name;
}

QByteArray escapeName(const QString& name)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c / 16];
            out += hex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

// Cuts the file into lines where QSettings' reader does, and names what each
// line is: a section header, a value, or anything else (comments, blanks,
// junk), which is copied through untouched.
std::vector<Line> splitLines(const QByteArray& file)
{
    std::vector<Line> lines;
    qsizetype pos = file.startsWith("\xef\xbb\xbf") ? 3 : 0; // QSettings skips a UTF-8 mark
    const qsizetype size = file.size();
    while (pos < size) {
        Line line;
        line.begin = pos;
        bool inQuotes = false;
        qsizetype contentEnd = -1; // where a comment cuts the line
        qsizetype equals = -1;
        qsizetype i = pos;
        while (i < size) {
            const char c = file[i];
            if (c == '\\' && contentEnd < 0) {
                // An escaped character, even a line break, belongs to the line.
                i += 2;
                if (i < size && ((file[i - 1] == '\n' && file[i] == '\r') || (file[i - 1] == '\r' && file[i] == '\n')))
                    ++i;
                continue;
            }
            if ((c == '\n' || c == '\r') && (!inQuotes || contentEnd >= 0))
                break;
            if (contentEnd < 0) {
                if (c == '"')
                    inQuotes = !inQuotes;
                else if (c == ';' && !inQuotes)
                    contentEnd = i;
                else if (c == '=' && !inQuotes && equals < 0)
                    equals = i;
            }
            ++i;
        }
        i = qMin(i, size);
        const qsizetype textEnd = contentEnd >= 0 ? contentEnd : i;
        qsizetype breakEnd = i;
        if (breakEnd < size) {
            ++breakEnd;
            if (breakEnd < size && file[breakEnd - 1] == '\r' && file[breakEnd] == '\n')
                ++breakEnd;
        }
        line.end = breakEnd;
        line.breakBytes = file.sliced(i, breakEnd - i);

        QByteArrayView text = QByteArrayView(file).sliced(pos, textEnd - pos).trimmed();
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            const QByteArrayView header = text.sliced(1, (close < 0 ? text.size() : close) - 1).trimmed();
            line.kind = Line::Section;
            if (header.compare("general", Qt::CaseInsensitive) == 0)
                line.name.clear(); // the top level
            else if (header.compare("%general", Qt::CaseInsensitive) == 0)
                line.name = QStringLiteral("General");
            else
                line.name = unescapeName(header);
        } else if (equals >= 0 && equals < textEnd) {
            line.kind = Line::Value;
            line.name = unescapeName(QByteArrayView(file).sliced(pos, equals - pos).trimmed());
        }
        lines.push_back(std::move(line));
        pos = breakEnd;
    }
    return lines;
}

bool sameName(const QString& a, const QString& b) { return sameValueName(a.toStdString(), b.toStdString()); }

} // namespace

QByteArray withIniValue(const QByteArray& file, const QString& section, const QString& name,
                        const QByteArray& valueText)
{
    const std::vector<Line> lines = splitLines(file);

    // Walk the file once: which lines hold a matching value, and where the
    // section's values end (to add a new one after the last of them).
    std::vector<const Line*> matches;
    const Line* lastInSection = nullptr;
    bool inSection = section.isEmpty(); // the lines before any header are top level
    for (const Line& line : lines) {
        if (line.kind == Line::Section) {
            inSection = sameName(line.name, section);
            if (inSection)
                lastInSection = &line;
            continue;
        }
        if (!inSection)
            continue;
        if (line.kind == Line::Value) {
            lastInSection = &line;
            if (sameName(line.name, name))
                matches.push_back(&line);
        }
    }

    // The name the value keeps is the one QSettings reads it under: the exact
    // spelling if it is there, else the first of the matches as QSettings
    // sorts names.
    QString storedName = name;
    if (!matches.empty()) {
        storedName = matches.front()->name;
        for (const Line* m : matches) {
            if (m->name == name) {
                storedName = name;
                break;
            }
            if (m->name < storedName)
                storedName = m->name;
        }
    }
    const QByteArray entry = escapeName(storedName) + '=' + valueText;

    QByteArray out;
    out.reserve(file.size() + entry.size() + 16);
    qsizetype copied = 0;
    auto copyUpTo = [&](qsizetype pos) {
        out += QByteArrayView(file).sliced(copied, pos - copied);
        copied = pos;
    };
    // Keeps the file's own line ends; a last line without one gets one.
    auto breakAfter = [](const Line& line) { return line.breakBytes.isEmpty() ? QByteArray("\n") : line.breakBytes; };

    if (!matches.empty()) {
        for (const Line* m : matches) {
            copyUpTo(m->begin);
            if (m == matches.front())
                out += entry + breakAfter(*m);
            copied = m->end;
        }
        copyUpTo(file.size());
        return out;
    }

    if (lastInSection) {
        copyUpTo(lastInSection->end);
        if (lastInSection->breakBytes.isEmpty())
            out += '\n';
        out += entry + breakAfter(*lastInSection);
        copyUpTo(file.size());
        return out;
    }

    if (section.isEmpty()) {
        // QSettings puts the top level first, under [General].
        copyUpTo(file.startsWith("\xef\xbb\xbf") ? 3 : 0);
        out += "[General]\n" + entry + "\n";
        if (copied < file.size())
            out += '\n';
        copyUpTo(file.size());
        return out;
    }

    // A section that has nothing yet: after the file's last line.
    out = file;
    if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
        out += '\n';
    if (!out.isEmpty())
        out += '\n';
    out += "[" + escapeName(section) + "]\n" + entry + "\n";
    return out;
}

} // namespace mombaro::store
