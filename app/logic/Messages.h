#pragma once

namespace app {

/// What the message window can tell the user. The value that goes with a kind is in brackets.
enum class MessageKind {
    ordnerfalschopen,  ///< The folder to search does not exist (the folder).
    ordnerfalsch,      ///< The output folder is not a folder path (the folder).
    keinordner,        ///< No output folder is given.
    keinname,          ///< No output name is given.
    formatfehler,      ///< The file is not an image that we can read (the file).
    dateischoninliste, ///< The file is in the list already (the file).
    keinestartkonfig,  ///< There is no start configuration.
    speicherfehler,    ///< The image could not be saved (the target file).
    konvertierfehler,  ///< The image could not be resized (the file).
};

/// The kinds that can come once for every file, and that "OK for all" therefore silences.
constexpr bool OffersOkForAll(MessageKind kind)
{
    return kind == MessageKind::formatfehler || kind == MessageKind::dateischoninliste ||
           kind == MessageKind::speicherfehler || kind == MessageKind::konvertierfehler;
}

enum class MessageAnswer { Ok, OkForAll };

enum class OverwriteAnswer { Yes, YesForAll, No, NoForAll, Cancel };

} // namespace app
