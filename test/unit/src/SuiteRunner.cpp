// usage: suite_runner [REGISTRY [DATA_FOLDER [XML_REPORT]]]

#include "Test.hpp"

#include <cppunit/CompilerOutputter.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/XmlOutputter.h>
#include <cppunit/extensions/TestFactoryRegistry.h>
#include <cppunit/ui/text/TextTestRunner.h>

#include <fstream>
#include <iostream>

namespace
{

std::string dbprefix;

bool writeXmlReport(CppUnit::TestResultCollector& collector, const char* path)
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
    dbprefix = argc > 2 ? argv[2] : "../test/db";

    CppUnit::TestResult result;
    CppUnit::TestResultCollector collector;
    result.addListener(&collector);

    CppUnit::TextTestRunner runner;
    CppUnit::Test* const suites = CppUnit::TestFactoryRegistry::getRegistry(registry).makeTest();
    runner.addTest(suites);
    if (suites->getChildTestCount() == 0)
        std::cerr << "warning: no suite is registered as '" << registry << "'\n";
    runner.run(result, "");

    CppUnit::CompilerOutputter(&collector, std::cout, "%p:%l: ").write();
    std::cout.flush();
    const bool reported = argc <= 3 || writeXmlReport(collector, argv[3]);
    return collector.wasSuccessful() && reported ? 0 : 1;
}
