#pragma once

#include <cppunit/TestFixture.h>
#include <cppunit/extensions/HelperMacros.h>

#include <string>

/// Opens the list of a fixture's checks. It is closed by CPPUNIT_TEST_SUITE_END.
#define QUORL_SUITE(Fixture)                                                                                           \
    static constexpr const char* SUITE_NAME = #Fixture;                                                                \
    CPPUNIT_TEST_SUITE(Fixture)

/// Lists a check. Unlike CPPUNIT_TEST, it leaves the namespace out of the check's name.
#define QUORL_CHECK(method)                                                                                            \
    CPPUNIT_TEST_SUITE_ADD_TEST((new CppUnit::TestCaller<TestFixtureType>(                                             \
        std::string(SUITE_NAME) + "::" #method, &TestFixtureType::method, context.makeFixture())))

/// Registers a suite under "All Tests" and under its own name.
#define QUORL_REGISTER_SUITE(Fixture)                                                                                  \
    static CppUnit::AutoRegisterSuite<Fixture> registeredWithAll##Fixture;                                             \
    static CppUnit::AutoRegisterSuite<Fixture> registeredAlone##Fixture(#Fixture)

/// The number of entries of a table.
#define ARRAY_SIZE(table) (sizeof(table) / sizeof((table)[0]))

namespace quorl::tests
{

/// The base of every suite.
class Test : public CppUnit::TestFixture
{
};

/// The path of a sample file in the data folder that the command line names.
std::string DBPATH(const std::string& name);

} // namespace quorl::tests
