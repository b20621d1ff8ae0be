#pragma once

#include "app/logic/BatchRun.h"

#include <algorithm>

namespace support {

/// Stands in for the windows of a batch run: gives the answers it was handed and notes what it is told.
struct ScriptedRun : app::RunDialogs {
    using Message = std::pair<app::MessageKind, std::filesystem::path>;

    void Run(const std::vector<std::filesystem::path>& sources, const app::RunSettings& settings)
    {
        app::RunBatch(sources, settings, *this, Memory);
    }

    void WithRunProgress(std::size_t /*count*/, const std::function<void()>& work) override { work(); }
    void ShowCurrentFile(const std::filesystem::path& /*file*/, std::size_t /*number*/,
                         std::size_t /*count*/) override
    {
    }
    bool ShowFilesDone(std::size_t done) override { return done != CancelAfter; }
    void ShowNumbersOnly() override { ToldNumbersOnly = true; }

    app::OverwriteAnswer AskOverwrite(const std::filesystem::path& target) override
    {
        Questions.push_back(target.filename());
        return Answers.at(std::min(Questions.size(), Answers.size()) - 1);
    }

    app::MessageAnswer ShowMessage(app::MessageKind kind, const std::filesystem::path& path) override
    {
        Messages.emplace_back(kind, path.filename());
        return MessageAnswer;
    }

    /// The last one is repeated.
    std::vector<app::OverwriteAnswer> Answers{app::OverwriteAnswer::Yes};
    app::MessageAnswer MessageAnswer = app::MessageAnswer::Ok;
    std::size_t CancelAfter = 0;
    app::RunMemory Memory;

    // Files are noted by their names alone.
    std::vector<std::string> Questions;
    std::vector<Message> Messages;
    bool ToldNumbersOnly = false;
};

} // namespace support
