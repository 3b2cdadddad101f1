/*
 * Checks a property list and its XML, plain text and settings file forms. The list is flat: each
 * entry has a depth, and an entry belongs to the nearest one before it with a smaller depth. Most
 * cases build a list through `add` or `fromXml`, change or convert it, and compare the flattened
 * text of `entriesOf`, which shows order, depth, key and value at once. The XML reader is also
 * tested alone, through an observer that logs its events.
 */
#include <Support.hpp>

#include <quorl/tools/misc/impl/Properties.hpp>
#include <quorl/tools/misc/impl/XmlDumpPropertiesVisitor.hpp>
#include <quorl/tools/misc/impl/XmlReader.hpp>

#include <algorithm>
#include <sstream>

namespace quorl::tests
{

using namespace core::tools::misc;
using namespace core::tools::misc::impl;
using core::Ref;
using core::tools::dp::EventInfo;
using core::tools::dp::ISubject;

namespace
{

/// The entries, each as "depth:key=value;".
std::string entriesOf(const IProperties& properties)
{
    // The visitor is handed the entries in list order, so the text shows the order as well as the
    // content.
    struct Lister : IPropertiesVisitor
    {
        void visitBegin() override {}
        void visitProperty(IProperty* entry) override
        {
            text += std::to_string(entry->depth) + ":" + entry->key + "=" + entry->value + ";";
        }
        void visitEnd() override {}

        std::string text;
    } lister;
    properties.accept(&lister);
    return lister.text;
}

void assertEntries(const std::string& expected, const IProperties& properties)
{
    CPPUNIT_ASSERT_EQUAL(expected, entriesOf(properties));
}

// "c" follows "b" at a greater depth, which makes it a child of "b". The name given to the
// constructor becomes an entry of depth 0 with an empty value.
Properties tree()
{
    Properties properties("root");
    properties.add(1, "a", "%d", 1);
    properties.add(1, "b", "2");
    properties.add(2, "c", "3");
    properties.add(1, "d", "4");
    return properties;
}

Properties fromXml(const std::string& xml)
{
    // Reading replaces the content, so this name must not appear in any expected list.
    Properties properties("replaced");
    std::istringstream stream(xml);
    properties.readXML(stream);
    return properties;
}

// Reaches the overload that takes a `va_list`. Such a list carries no count, so callers end it
// with a null pointer.
void addAll(IProperties& properties, IProperty* first, ...)
{
    std::va_list others;
    va_start(others, first);
    properties.add(first, others);
    va_end(others);
}

// The last branch casts to a reference, so an event of a kind not listed throws `std::bad_cast`
// and doesn't go unnoticed.
struct EventLog : core::tools::dp::IObserver
{
    void update(EventInfo* event, ISubject*) override
    {
        if (const auto* open = dynamic_cast<XmlTagOpenEvent*>(event))
            text += "open(" + open->name + ")";
        else if (const auto* close = dynamic_cast<XmlTagCloseEvent*>(event))
            text += "close(" + close->name + ")";
        else if (const auto* attribute = dynamic_cast<XmlTagAttributeEvent*>(event))
            text += "attribute(" + attribute->name + "," + attribute->value + ")";
        else
            text += "text(" + dynamic_cast<XmlTagTextEvent&>(*event).text + ")";
    }

    std::string text;
};

} // namespace

class PropertiesTest : public FolderFixture
{
    QUORL_SUITE(PropertiesTest);
    QUORL_CHECK(aKeyStandsForItsFirstEntry);
    QUORL_CHECK(onlyFormattedValuesAreCut);
    QUORL_CHECK(listsAreCopiedIntoEachOther);
    QUORL_CHECK(xmlIsLaidOutByDepth);
    QUORL_CHECK(markupInAValueSurvivesXml);
    QUORL_CHECK(aLongValueIsNotCutWithinAnEscape);
    QUORL_CHECK(unbalancedXmlKeepsDepthsSound);
    QUORL_CHECK(readerTellsTagsTextsAndAttributes);
    QUORL_CHECK(dumpAlignsTheValues);
    QUORL_CHECK(aFileGivesAnEntryForEachNamedLine);
    CPPUNIT_TEST_SUITE_END();

public:
    void aKeyStandsForItsFirstEntry()
    {
        Properties properties;
        // A number is read up to the first character that doesn't fit, so this gives 31.
        properties.add(0, "n", "31abc");
        properties.add(1, "x", "0.5");
        properties.add(0, "n", "7");
        CPPUNIT_ASSERT_EQUAL(std::int64_t(31), properties.getInt("n"));
        CPPUNIT_ASSERT_EQUAL(0.5, properties.getDouble("x"));

        // Too large for 32 bits. Only the first "n" changes; the later one keeps its 7.
        properties.setInt("n", -5000000000);
        CPPUNIT_ASSERT_EQUAL(std::int64_t(-5000000000), properties.getInt("n"));
        properties.setDouble("x", 0.25);
        // The entry moves with its depth and ends up at the front with depth 1. Moving a missing
        // key does nothing.
        properties.setToFront("x");
        properties.setToFront("missing");
        assertEntries("1:x=0.250000;0:n=-5000000000;0:n=7;", properties);

        // Looking up a missing key gives null, but reading or setting its value throws, so a
        // setter doesn't create entries.
        CPPUNIT_ASSERT(properties["missing"] == nullptr);
        ASSERT_FAILS_WITH("Empty property 'missing'", properties.getInt("missing"));
        ASSERT_FAILS_WITH("Empty property 'missing'", properties.setStr("missing", ""));
    }

    void onlyFormattedValuesAreCut()
    {
        // 302 characters starting with a conversion: as a plain value it must stay whole and
        // unformatted, while the formatted overload keeps 255.
        const std::string value = "%s" + std::string(300, 'x');
        Properties properties;
        CPPUNIT_ASSERT_EQUAL(value, properties.add(0, "plain", value)->value);
        CPPUNIT_ASSERT_EQUAL(value.substr(0, 255), properties.add(0, "formatted", "%s", value.c_str())->value);
    }

    void listsAreCopiedIntoEachOther()
    {
        const Ref<Properties> list = new Properties("a");
        IProperties* const other = tree().clone();
        other->add(3, "b", "again");
        // Keys are compared with those the list had before the merge: "a" is skipped because the
        // list starts with one, but both of the merged "b" entries arrive.
        list->merge(other);
        assertEntries("0:a=;0:root=;1:b=2;2:c=3;1:d=4;3:b=again;", *list);

        Properties assigned("b");
        *list = assigned;
        // The assignment made a copy, so this change must not reach `list`.
        assigned.setStr("b", "changed");
        // Adds the list to itself two levels deeper. Just the one entry present at the start may
        // be copied, although the list grows meanwhile.
        list->add(2, list.get());
        list->merge(nullptr);
        // Entries added this way get depth 0, whatever depth they were made with.
        addAll(*list, new IProperty(5, "x", "1"), new IProperty(6, "y", "2"), nullptr);
        assertEntries("0:b=;2:b=;0:x=1;0:y=2;", *list);
    }

    void xmlIsLaidOutByDepth()
    {
        const std::string xml = "<root>\n   <a>1</a>\n   <b>2\n      <c>3</c>\n   </b>\n   <d>4</d>\n</root>";
        CPPUNIT_ASSERT_EQUAL(xml, tree().getXML());
        // Reading the indented form is not an exact inverse. A line break becomes a space and the
        // indentation stays, so "b" gets its 2 followed by 1 + 6 spaces, and "root" gets 1 + 3.
        assertEntries("0:root=    ;1:a=1;1:b=2       ;2:c=3;1:d=4;", fromXml(xml));
        CPPUNIT_ASSERT_EQUAL(std::string(), Properties().getXML());

        const std::pair<bool, std::string> files[] = {
            {true, "<properties>\n   <a>\n      <b>1</b>\n   </a>\n</properties>\n"},
            {false, "<properties><a><b>1</b></a></properties>\n"}};
        for (const auto& [indented, expected] : files)
        {
            {
                // The inner block destroys the writer before the file is read.
                XmlDumpPropertiesVisitor writer("list.xml", true, indented);
                fromXml("<a><b>1</b></a>").accept(&writer);
            }
            CPPUNIT_ASSERT_EQUAL(expected, readFile("list.xml"));
        }
    }

    void markupInAValueSurvivesXml()
    {
        // Values that already look like escapes must come back as they were: "&lt;" may not turn
        // into "<", nor may "&amp;amp;" lose a level.
        for (const std::string value : {"R&D/<reads>.fa", "&lt;", "&amp;amp;", "&quot;\"", "</file>", "100%s"})
        {
            Properties properties;
            properties.add(0, "file", value);
            assertEntries(entriesOf(properties), fromXml(properties.getXML()));
        }
    }

    void aLongValueIsNotCutWithinAnEscape()
    {
        // The tag "<k>" leaves 4092 characters, and the escape takes five.
        for (std::size_t length = 4086; length <= 4093; ++length)
        {
            const std::string value = std::string(length, 'x') + "&yz";
            // The escape is written whole or dropped with what follows. At length 4087 it ends
            // exactly at 4092, and its five characters stand for one, which leaves 4088. At 4088
            // it no longer fits, so just the x's remain, and of 4093 of those, 4092 are kept.
            const std::size_t kept = length + 5 <= 4092 ? 4092 - 4 : std::min<std::size_t>(length, 4092);
            Properties properties;
            properties.add(0, "k", value);
            CPPUNIT_ASSERT_EQUAL(value.substr(0, kept), fromXml(properties.getXML()).getStr("k"));
        }
    }

    void unbalancedXmlKeepsDepthsSound()
    {
        // Closing tags with nothing open are ignored. After two closes too many, "c" still gets
        // depth 0.
        assertEntries("0:a=1;1:b=2;0:c=3;", fromXml("</x></y><a>1<b>2</b></a></a></a><c>3</c>"));
    }

    void readerTellsTagsTextsAndAttributes()
    {
        // A text is reported once a "<" ends it, so "dropped" at the end of the input is lost,
        // while the text before a lone "<" arrives. Escapes are resolved once: "&amp;lt;" gives
        // "&lt;". A tag without its ">" yields no event.
        const std::pair<std::string, std::string> cases[] = {
            {"", ""},
            {"<a>1</a>dropped", "open(a)text(1)close(a)"},
            {"<a>\n <b/><c />", "open(a)text(  )close(b)open(c)"},
            {R"(<b x="1" y="2 3">)", "open(b)attribute(x,1)attribute(y,2)"},
            {R"(<?xml v="1">)", "open(?xml)attribute(v,1)"},
            {"&lt;&gt;&quot;&amp;lt;&apos;<", "text(<>\"&lt;&apos;)"},
            {"<a><unfinished", "open(a)"},
        };
        for (const auto& [xml, events] : cases)
        {
            std::istringstream stream(xml);
            XmlReader reader(stream);
            EventLog log;
            EventLog removed;
            // One observer is added on both sides of the log, and the single removal below must
            // silence it entirely without disturbing the log.
            for (EventLog* observer : {&removed, &log, &removed})
                reader.addObserver(observer);
            reader.removeObserver(&removed);
            reader.read();
            CPPUNIT_ASSERT_EQUAL(events, log.text);
            CPPUNIT_ASSERT(removed.text.empty());
        }
    }

    void dumpAlignsTheValues()
    {
        std::ostringstream text;
        fromXml("<graph><kmer_size>31</kmer_size></graph>").dump(text);
        // Keys are padded to 40 characters after four spaces per depth: 5 + 35 for "graph", 9 + 31
        // for "kmer_size". An entry without a value has no colon.
        CPPUNIT_ASSERT_EQUAL("graph" + std::string(35, ' ') + "\n    kmer_size" + std::string(31, ' ') + " : 31\n",
                             text.str());
    }

    void aFileGivesAnEntryForEachNamedLine()
    {
        const std::string longValue(300, 'v');
        // Comments, empty lines and names that start with a digit give no entry. Blanks around the
        // key and the carriage return are dropped, "%s" stays as text, and the 300 characters
        // exceed what a formatted value would keep.
        writeFile("settings", "# comment\n\n  size \t 31 %s\r\nalone\n9lives 1\nlong " + longValue);
        Properties properties;
        // A file that doesn't exist adds nothing and doesn't throw.
        properties.readFile("missing");
        properties.readFile("settings");
        assertEntries("0:size=31 %s;0:alone=;0:long=" + longValue + ";", properties);
    }
};

QUORL_REGISTER_SUITE(PropertiesTest);

} // namespace quorl::tests
