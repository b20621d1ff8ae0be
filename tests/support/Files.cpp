/*
 * Makes temporary folders, reads and writes whole files, and restricts the process for a while by
 * a file size limit or another effective user. Both restrictions hold for the whole process until
 * the destructor puts the former state back.
 */
#include "tests/support/Files.h"

#include "platform/base/FileStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace fs = std::filesystem;

namespace support {

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X in place, so the name has to be a writable string.
    std::string name = fs::temp_directory_path() / "skalora-test-XXXXXX";
    if (!::mkdtemp(name.data()))
        platform::RaiseFileError("cannot create", name, errno);
    path_ = fs::canonical(name);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Files() const
{
    std::vector<std::string> names;
    // The status is that of a link itself, so a link to a folder is listed as a file and not
    // entered.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_))
        if (!fs::is_directory(entry.symlink_status()))
            names.push_back(entry.path().lexically_relative(path_));
    std::ranges::sort(names);
    return names;
}

fs::path WriteFile(const fs::path& path, platform::ByteView content)
{
    fs::create_directories(path.parent_path());
    platform::FileStream(path, platform::FileStream::Mode::Create).Write(content);
    return path;
}

fs::path WriteFile(const fs::path& path, std::string_view content)
{
    return WriteFile(path, platform::AsBytes(content));
}

std::string ReadText(const fs::path& path)
{
    return std::string(platform::AsText(platform::ReadFile(path)));
}

FileSizeLimit::FileSizeLimit(std::size_t bytes)
{
    // Otherwise the signal would end the process at the first write beyond the limit. It stays
    // ignored afterwards.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &former_);
    // Only the soft limit changes; a process without privileges could not raise the hard one
    // again.
    const rlimit limit{.rlim_cur = bytes, .rlim_max = former_.rlim_max};
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &former_);
}

OrdinaryUser::OrdinaryUser(const TempFolder& home) : wasRoot_(::geteuid() == 0)
{
    if (!wasRoot_)
        return;
    constexpr uid_t Nobody = 65534;
    // The files must change hands while the process is still root. lchown leaves the target of a
    // link alone, such as the system's MIME folder in a TempHome.
    EXPECT_EQ(::lchown(home.Path().c_str(), Nobody, Nobody), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home.Path()))
        EXPECT_EQ(::lchown(entry.path().c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(::seteuid(Nobody), 0);
}

OrdinaryUser::~OrdinaryUser()
{
    if (wasRoot_) {
        EXPECT_EQ(::seteuid(0), 0);
    }
}

} // namespace support
