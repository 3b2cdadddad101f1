/*
 * Gives checks a temporary working directory, and lets them capture messages and output, start
 * child processes and lower resource limits. The directory is that of the whole process, so file
 * helpers can take relative paths, while sample files are found from the directory in which the
 * program started. Redirections and lowered limits are process-wide as well; their destructors
 * undo them, even when a check throws.
 */
#include "Support.hpp"

#include <quorl/system/impl/Stream.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

namespace quorl::tests
{

namespace fs = std::filesystem;

namespace
{

// Initialized at program start, before a fixture changes the working directory.
const fs::path startDirectory = fs::current_path();

/// Sends a standard stream into a file while it lives.
class Redirection
{
public:
    // The duplicate keeps the original target open, since `dup2` closes what the descriptor
    // referred to.
    Redirection(std::FILE* stream, std::FILE* target) : _descriptor(fileno(stream)), _saved(dup(_descriptor))
    {
        moveTo(fileno(target));
    }

    ~Redirection()
    {
        moveTo(_saved);
        close(_saved);
    }

private:
    void moveTo(int target) const
    {
        // Buffered text belongs to the target in use when it was written, so it must leave before
        // the descriptor moves. `std::cout` goes first, as it may hand its text to the C buffers.
        std::cout.flush();
        std::fflush(nullptr);
        dup2(target, _descriptor);
    }

    // Declared before `_saved`, whose initializer reads it.
    int _descriptor;
    int _saved;
};

} // namespace

void FolderFixture::setUp()
{
    // `mkdtemp` replaces the six X in place, so it needs a writable string.
    std::string folder = (fs::temp_directory_path() / "quorl-test-XXXXXX").string();
    CPPUNIT_ASSERT(mkdtemp(folder.data()) != nullptr);
    _folder = fs::absolute(folder);
    fs::current_path(_folder);
}

void FolderFixture::tearDown()
{
    fs::current_path(startDirectory);
    fs::remove_all(_folder);
}

std::string samplePath(const std::string& name)
{
    return (startDirectory / DBPATH(name)).string();
}

std::string failureOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const core::system::Exception& exception)
    {
        return exception.getMessage();
    }
    CPPUNIT_FAIL("no Exception was thrown");
    return {};
}

void assertHolds(const std::string& text, const std::string& part, const CppUnit::SourceLine& line)
{
    CppUnit::Asserter::failIf(text.find(part) == std::string::npos, "'" + text + "' lacks '" + part + "'", line);
}

std::string outputOf(std::FILE* stream, const std::function<void()>& action)
{
    const core::system::impl::Stream file(std::tmpfile());
    CPPUNIT_ASSERT(file != nullptr);
    {
        // The end of this block flushes the last text into the file before it is read.
        const Redirection redirection(stream, file.get());
        action();
    }

    std::string text;
    std::rewind(file.get());
    for (int byte = std::fgetc(file.get()); byte != EOF; byte = std::fgetc(file.get()))
        text.push_back(static_cast<char>(byte));
    return text;
}

std::string readFile(const std::string& path)
{
    const std::ifstream file(path, std::ios::binary);
    CPPUNIT_ASSERT_MESSAGE("cannot read " + path, file.is_open());
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary);
    file << content << std::flush;
    CPPUNIT_ASSERT_MESSAGE("cannot write " + path, file.good());
}

pid_t startProcess(const std::function<void()>& action)
{
    const pid_t child = fork();
    CPPUNIT_ASSERT(child >= 0);
    if (child != 0)
        return child;

    try
    {
        action();
        // Unlike `exit`, this does not flush the buffers copied from the parent, whose text would
        // then appear twice.
        _exit(0);
    }
    catch (...)
    {
        _exit(1);
    }
}

int statusOf(pid_t child)
{
    int status = 0;
    CPPUNIT_ASSERT(waitpid(child, &status, 0) == child);
    return status;
}

std::set<std::string> filesHere()
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<fs::path> scratchFiles(const std::string& name)
{
    std::vector<fs::path> paths;
    for (const std::string& folder : filesHere())
    {
        if (folder.starts_with("quorl-scratch-") && fs::exists(fs::path(folder) / name))
            paths.push_back(fs::path(folder) / name);
    }
    return paths;
}

ResourceLimit::ResourceLimit(int resource, rlim_t limit) : _resource(resource)
{
    // By default the signal of a refused write ends the process.
    std::signal(SIGXFSZ, SIG_IGN);
    CPPUNIT_ASSERT(getrlimit(_resource, &_before) == 0);
    // The hard limit stays as it was, since an unprivileged process could not raise it again.
    const rlimit lowered = {limit, _before.rlim_max};
    CPPUNIT_ASSERT(setrlimit(_resource, &lowered) == 0);
}

ResourceLimit::~ResourceLimit()
{
    setrlimit(_resource, &_before);
}

} // namespace quorl::tests
