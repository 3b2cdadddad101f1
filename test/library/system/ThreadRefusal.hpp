#pragma once

#include <cppunit/TestAssert.h>

#include <pthread.h>

#include <cstddef>

namespace quorl::tests
{

/// Makes the system refuse every new thread while it lives, by asking for stacks larger than the address space. Unlike
/// a limit on processes, this also binds the superuser.
class ThreadRefusal
{
public:
    ThreadRefusal()
    {
        CPPUNIT_ASSERT(pthread_getattr_default_np(&_before) == 0);
        pthread_attr_t impossible;
        pthread_attr_init(&impossible);
        pthread_attr_setstacksize(&impossible, std::size_t{1} << 60);
        CPPUNIT_ASSERT(pthread_setattr_default_np(&impossible) == 0);
        pthread_attr_destroy(&impossible);
    }

    ~ThreadRefusal()
    {
        pthread_setattr_default_np(&_before);
        pthread_attr_destroy(&_before);
    }

    ThreadRefusal(const ThreadRefusal&) = delete;
    ThreadRefusal& operator=(const ThreadRefusal&) = delete;

private:
    pthread_attr_t _before;
};

} // namespace quorl::tests
