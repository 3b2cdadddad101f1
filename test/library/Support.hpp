#pragma once

#include <Test.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/tools/designpattern/Iterator.hpp>
#include <quorl/tools/designpattern/IteratorListener.hpp>

#include <sys/resource.h>
#include <sys/types.h>

#include <concepts>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

/// Asserts that the statements throw an Exception whose message holds the text.
#define ASSERT_FAILS_WITH(text, ...)                                                                                   \
    ::quorl::tests::assertHolds(::quorl::tests::failureOf([&] { __VA_ARGS__; }), text, CPPUNIT_SOURCELINE())

/// Asserts that a text holds another.
#define ASSERT_HOLDS(text, part) ::quorl::tests::assertHolds(text, part, CPPUNIT_SOURCELINE())

namespace quorl::tests
{

/// The base of the library's tests: each check runs in an empty working directory of its own.
class FolderFixture : public Test
{
public:
    void setUp() override;
    void tearDown() override;

private:
    std::filesystem::path _folder;
};

/// The path of a sample file, valid from within a FolderFixture.
std::string samplePath(const std::string& name);

/// The message of the Exception that the action throws. The check fails when it throws none.
std::string failureOf(const std::function<void()>& action);

void assertHolds(const std::string& text, const std::string& part, const CppUnit::SourceLine& line);

/// What the action writes to the standard output or error, through the C or the C++ streams.
std::string outputOf(std::FILE* stream, const std::function<void()>& action);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

/// Runs the action in a new process, which exits with 0 unless the action throws.
pid_t startProcess(const std::function<void()>& action);

/// Waits for the process to end, and returns its status as `waitpid` gives it.
int statusOf(pid_t child);

/// The names in the working directory.
std::set<std::string> filesHere();

/// The files of a name in the scratch folders of the working directory.
std::vector<std::filesystem::path> scratchFiles(const std::string& name);

/// A step of a build that runs an action whenever its progress gets a message which holds a text.
template <typename Step>
class Interrupted : public Step
{
public:
    using Step::Step;

    void executeWith(const std::string& text, const std::function<void()>& action)
    {
        _hear = [&](const std::string& message)
        {
            if (message.find(text) != std::string::npos)
                action();
        };
        this->execute();
    }

    core::tools::dp::IteratorListener* createIteratorListener(std::uint64_t, const char* message) override
    {
        _hear(message);
        return new Listener(_hear);
    }

private:
    using Hear = std::function<void(const std::string&)>;

    struct Listener : core::tools::dp::IteratorListener
    {
        explicit Listener(Hear hear) : hear(std::move(hear)) {}
        void setMessage(const char* format, ...) override { hear(format); }
        Hear hear;
    };

    Hear _hear;
};

/// Lowers a limit of the process while it lives. Under RLIMIT_FSIZE a write past the limit is refused as on a full
/// disk.
class ResourceLimit
{
public:
    ResourceLimit(int resource, rlim_t limit);
    ~ResourceLimit();

    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;

private:
    int _resource;
    rlimit _before;
};

/// The items of a plain walk.
template <typename Item>
std::vector<Item> itemsOf(core::tools::dp::Iterator<Item>& iterator)
{
    std::vector<Item> items;
    for (iterator.first(); !iterator.isDone(); iterator.next())
        items.push_back(iterator.item());
    return items;
}

/// The same for a fresh iterator, which is released.
template <typename Item>
std::vector<Item> itemsOf(core::tools::dp::Iterator<Item>* fresh)
{
    return itemsOf(*core::Ref<core::tools::dp::Iterator<Item>>(fresh));
}

/// The items of a walk in batches. Afterwards the iterator is reset and the batch is gone.
template <typename Item>
std::vector<Item> itemsInBatches(core::tools::dp::Iterator<Item>& iterator, std::size_t batchSize)
{
    std::vector<Item> items;
    std::vector<Item> batch(batchSize);
    for (bool more = true; more;)
    {
        more = iterator.get(batch);
        CPPUNIT_ASSERT_EQUAL(more, batch.size() == batchSize);
        items.insert(items.end(), batch.begin(), batch.end());
        if constexpr (std::equality_comparable<Item>)
            CPPUNIT_ASSERT(!more || iterator.item() == batch.back());
    }
    batch.resize(batchSize);
    CPPUNIT_ASSERT(!iterator.get(batch) && batch.empty());
    iterator.reset();
    return items;
}

} // namespace quorl::tests
