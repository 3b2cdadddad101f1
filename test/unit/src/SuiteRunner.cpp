// usage: suite_runner [REGISTRY [DATA_FOLDER [XML_REPORT]]]

#include "Test.hpp"

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/ScratchFolder.hpp>

#include <cppunit/CompilerOutputter.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/XmlOutputter.h>
#include <cppunit/extensions/TestFactoryRegistry.h>
#include <cppunit/ui/text/TextTestRunner.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{

namespace fs = std::filesystem;

std::string dbprefix;

/// A folder of the runner's own under the working directory, which is the working directory while it lives: the suites
/// write their files there, and not over those of the folder that the runner was started in. It goes with all that the
/// suites leave in it.
class RunFolder
{
public:
    RunFolder() : _caller(fs::current_path()) { fs::current_path(_folder.getPath()); }

    ~RunFolder()
    {
        // Back first, since a folder cannot go while it is the working directory on every system.
        std::error_code ignored;
        fs::current_path(_caller, ignored);
    }

    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    /// A name from the command line, which is meant from the folder that the runner was started in. The empty one is
    /// taken as it is.
    std::string fromCaller(const std::string& name) const
    {
        return name.empty() || fs::path(name).is_absolute() ? name : (_caller / name).string();
    }

private:
    fs::path _caller;
    quorl::core::system::impl::ScratchFolder _folder;
};

bool writeXmlReport(CppUnit::TestResultCollector& collector, const std::string& path)
{
    std::ofstream file(path);
    CppUnit::XmlOutputter(&collector, file, "ISO-8859-1").write();
    file.close();
    if (file.fail())
        std::cerr << "error: cannot write the XML report '" << path << "'\n";
    return !file.fail();
}

} // namespace

std::string quorl::tests::DBPATH(const std::string& name)
{
    return dbprefix + "/" + name;
}

int main(int argc, char** argv)
{
    const std::string registry = argc > 1 ? argv[1] : "All Tests";
    std::string report;

    CppUnit::TestResult result;
    CppUnit::TestResultCollector collector;
    result.addListener(&collector);

    // The report names the checks that failed, so they live until it is written.
    CppUnit::TextTestRunner runner;
    try
    {
        const RunFolder folder;
        dbprefix = folder.fromCaller(argc > 2 ? argv[2] : "../test/db");
        if (argc > 3)
            report = folder.fromCaller(argv[3]);

        CppUnit::Test* const suites = CppUnit::TestFactoryRegistry::getRegistry(registry).makeTest();
        runner.addTest(suites);
        if (suites->getChildTestCount() == 0)
            std::cerr << "warning: no suite is registered as '" << registry << "'\n";
        runner.run(result, "");
    }
    catch (const fs::filesystem_error& failure)
    {
        std::cerr << "error: " << failure.what() << "\n";
        return 1;
    }
    catch (const quorl::core::system::Exception& failure)
    {
        std::cerr << "error: " << failure.getMessage() << "\n";
        return 1;
    }

    CppUnit::CompilerOutputter(&collector, std::cout, "%p:%l: ").write();
    std::cout.flush();
    const bool reported = argc <= 3 || writeXmlReport(collector, report);
    return collector.wasSuccessful() && reported ? 0 : 1;
}
