/*
 * Checks the reference counting of SmartPointer with Mortal, whose destructor adds one to a
 * counter owned by the test. The counter tells whether an object died at the right moment and just
 * once, be it released through forget, Ref, SmartObject or two threads at the same time.
 */
#include <Support.hpp>

#include <quorl/system/SmartPointer.hpp>

#include <atomic>
#include <thread>

namespace quorl::tests
{

using namespace core::system;

class SmartPointerTest : public FolderFixture
{
    QUORL_SUITE(SmartPointerTest);
    QUORL_CHECK(theLastForgetDeletes);
    QUORL_CHECK(holdersAreNotCopied);
    QUORL_CHECK(aHolderSwapsItsObject);
    QUORL_CHECK(racingHoldersDeleteOnce);
    CPPUNIT_TEST_SUITE_END();

    class Mortal : public SmartPointer
    {
    public:
        explicit Mortal(std::atomic<int>& deaths) : _deaths(&deaths) {}
        ~Mortal() override { ++*_deaths; }

    private:
        // The counter must outlive the object. A pointer, unlike a reference, keeps Mortal
        // assignable, which holdersAreNotCopied needs.
        std::atomic<int>* _deaths;
    };

    void theLastForgetDeletes()
    {
        std::atomic<int> deaths = 0;
        ISmartPointer* const unused = new Mortal(deaths);
        unused->forget();
        CPPUNIT_ASSERT(deaths == 1);

        Ref<Mortal> first = new Mortal(deaths);
        Ref<Mortal> second = first;
        first.reset();
        CPPUNIT_ASSERT(deaths == 1);
        second.reset();
        CPPUNIT_ASSERT(deaths == 2);
    }

    void holdersAreNotCopied()
    {
        std::atomic<int> deaths = 0;
        const Ref<Mortal> original = new Mortal(deaths);
        const Ref<Mortal> secondHolder = original;

        // The original has two holders. If construction or assignment took their count along, the
        // single reset below would not delete the copy.
        Ref<Mortal> copy = new Mortal(*original);
        *copy = *original;
        copy.reset();
        CPPUNIT_ASSERT(deaths == 1);
    }

    void aHolderSwapsItsObject()
    {
        std::atomic<int> deaths = 0;
        {
            SmartObject holder;
            CPPUNIT_ASSERT(holder.getReference() == nullptr);
            holder.setReference(new Mortal(deaths));
            // The holder has the only reference here, so releasing the old object before taking
            // the new one would delete it.
            holder.setReference(holder.getReference());
            CPPUNIT_ASSERT(deaths == 0);
            holder.setReference(new Mortal(deaths));
            CPPUNIT_ASSERT(deaths == 1);
        }
        CPPUNIT_ASSERT(deaths == 2);
    }

    void racingHoldersDeleteOnce()
    {
        // Each object has one holder in each vector, so the two clears compete for the last
        // release many times over.
        const int nbObjects = 20000;
        std::atomic<int> deaths = 0;
        std::vector<Ref<Mortal>> mine;
        for (int i = 0; i < nbObjects; ++i)
            mine.emplace_back(new Mortal(deaths));
        std::vector<Ref<Mortal>> theirs = mine;

        std::thread other([&] { theirs.clear(); });
        mine.clear();
        // Without the join, the other thread might still be releasing objects when the deaths are
        // counted.
        other.join();
        CPPUNIT_ASSERT(deaths == nbObjects);
    }
};

QUORL_REGISTER_SUITE(SmartPointerTest);

} // namespace quorl::tests
