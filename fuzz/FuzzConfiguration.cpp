/*
 * Parses the input, changes one number and parses the written content again, where the number must
 * be 42 and the text unchanged. Only the first parse may refuse; a later exception is not caught
 * here.
 */
#include "fuzz/Harness.h"

#include "app/logic/ConfigurationFile.h"

void fuzz::TryInput(platform::ByteView input)
{
    app::ConfigurationFile file;
    if (!Accepts([&] { file = app::ConfigurationFile(input); }))
        return;

    constexpr std::string_view Section = "Section";
    file.ReadInteger(Section, "Number", 0);
    file.ReadBool(Section, "Flag", false);
    const QString found = file.ReadString(Section, "Text", {});
    file.WriteInteger(Section, "Number", 42);

    const app::ConfigurationFile again(file.Content());
    Check(again.ReadInteger(Section, "Number", 0) == 42, "a written value is read back");
    Check(again.ReadString(Section, "Text", {}) == found, "the other values stay");
}
