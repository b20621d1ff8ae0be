/*
 * Turns Qt text into the bytes of a chosen code page and can write them to a file. EncodeText puts
 * the mark in front where the code page wants one and picks the encoder; the encoders walk the
 * UTF-16 units and collect bytes. WriteTextFileEncoded turns picture names away before it encodes
 * or replaces anything.
 */
#include "app/logic/EncodedText.h"

#include "app/logic/Paths.h"
#include "app/logic/Unicode.h"
#include "platform/base/FileReplacement.h"

#include <QByteArray>

using platform::Bytes;

namespace app {
namespace {

void AppendUnit(Bytes& bytes, auto unit, std::endian order)
{
    bytes.resize(bytes.size() + sizeof unit);
    platform::Store(&bytes[bytes.size() - sizeof unit], unit, order);
}

Bytes FromText(std::string_view text)
{
    return {text.begin(), text.end()};
}

Bytes EncodeUtf16(QStringView text, std::endian order)
{
    Bytes bytes;
    for (const QChar unit : text)
        AppendUnit(bytes, unit.unicode(), order);
    return bytes;
}

Bytes EncodeUtf32(QStringView text, std::endian order)
{
    Bytes bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The high surrogate has already given the whole code point, so its low half adds nothing:
        // D83D DE00 becomes the single unit 0001F600.
        if (!IsLowSurrogate(text[i].unicode()))
            AppendUnit(bytes, CodePointAt(text, i + 1), order);
    }
    return bytes;
}

/// RFC 2152: what is not plain ASCII stands between "+" and "-" as UTF-16 in Base64.
Bytes EncodeUtf7(QStringView text)
{
    const auto isDirect = [](QChar unit) {
        return unit.unicode() < 0x80 &&
               (unit.isLetterOrNumber() || QStringView(u"'(),-./:? \t\r\n").contains(unit));
    };

    QByteArray encoded;
    while (!text.empty()) {
        qsizetype length = 1;
        if (isDirect(text.front())) {
            encoded += text.front().toLatin1();
        } else if (text.front() == '+') {
            encoded += "+-";
        } else {
            // The run reaches to the next direct character, so a "+" inside it is encoded with it
            // and surrogate pairs stay together. "a+ü" gives "a+-+APw-", but "ü+" gives
            // "+APwAKw-".
            length = std::ranges::find_if(text, isDirect) - text.begin();
            const Bytes units = EncodeUtf16(text.first(length), std::endian::big);
            encoded +=
                '+' + QByteArrayView(units).toByteArray().toBase64(QByteArray::OmitTrailingEquals) + '-';
        }
        text = text.sliced(length);
    }
    return FromText(encoded.toStdString());
}

} // namespace

Bytes EncodeText(QStringView text, CodePage codePage)
{
    // The mark is an ordinary character here, so each encoder gives it its own form: FF FE in
    // UTF-16 little-endian, EF BB BF in UTF-8. System and Utf7WithoutMark take the bare text
    // instead.
    const QString marked = QChar(QChar::ByteOrderMark) + text.toString();
    switch (codePage) {
    case CodePage::System:
        return FromText(ToBytes(text));
    case CodePage::Utf16LE:
        return EncodeUtf16(marked, std::endian::little);
    case CodePage::Utf16BE:
        return EncodeUtf16(marked, std::endian::big);
    case CodePage::Utf7WithoutMark:
        return EncodeUtf7(text);
    case CodePage::Utf7:
        return EncodeUtf7(marked);
    case CodePage::Utf8:
        return FromText(marked.toStdString());
    case CodePage::Utf32LE:
        return EncodeUtf32(marked, std::endian::little);
    case CodePage::Utf32BE:
        return EncodeUtf32(marked, std::endian::big);
    }
    return {};
}

bool WriteTextFileEncoded(QStringView text, const std::filesystem::path& path, CodePage codePage)
{
    const QString type = TypeOf(path);
    if (type == "BMP" || type == "GIF" || type == "JPG" || type == "JPEG")
        return false;
    platform::ReplaceFile(path, EncodeText(text, codePage));
    return true;
}

} // namespace app
