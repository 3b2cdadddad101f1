/*
 * Feeds command lines to a small set of options and compares the outcome as text: the XML of the
 * resulting properties, and the warnings, errors and help that the parser writes to stdout.
 * `sampleParser` gives each case a parser of its own, so what one parse leaves behind can't reach
 * another case. A failed parse throws an `OptionFailure`, which carries a parser from which errors
 * and help can still be read.
 */
#include <Support.hpp>

#include <quorl/tools/misc/impl/OptionsParser.hpp>

namespace quorl::tests
{

using namespace core::tools::misc::impl;

namespace
{

// The order of the options matters: properties come out in this order, not in that of the command
// line.
OptionsParser sampleParser()
{
    OptionsParser parser("sample");
    parser.push_back(new OptionOneParam("-kmer-size", "size", false, "31"));
    // The last argument lets the option be repeated. A second -out replaces the first without a
    // warning, whereas a second -kmer-size is ignored with one.
    parser.push_back(new OptionOneParam("-out", "output", false, "", true));
    parser.push_back(new OptionNoParam("-help", "this text"));
    return parser;
}

/// What one of the display operations writes.
std::string displayed(const OptionsParser& parser, void (OptionsParser::*display)(std::FILE*) const)
{
    return outputOf(stdout, [&] { (parser.*display)(stdout); });
}

/// The errors of a parse, read when the parser is gone; empty when the parse succeeds.
std::string errorsOf(const std::string& line)
{
    try
    {
        // The parser is local to the block, so it is destroyed before the handler runs, and the
        // handler can work only with what the exception holds.
        OptionsParser parser = sampleParser();
        parser.push_back(new OptionOneParam("-in", "input", true));
        // -zip needs -out or -help beside it and excludes -kmer-size.
        parser.push_back(new OptionNoParam("-zip", "compress", false, false, "-out -help", "-kmer-size"));
        parser.parse(line);
        return "";
    }
    catch (const OptionFailure& failure)
    {
        // "compress" belongs to an option added after `sampleParser`, so finding it shows that the
        // failure carries the full set of options.
        ASSERT_HOLDS(displayed(failure.getParser(), &OptionsParser::displayHelp), "compress");
        return displayed(failure.getParser(), &OptionsParser::displayErrors);
    }
}

} // namespace

class OptionsParserTest : public FolderFixture
{
    QUORL_SUITE(OptionsParserTest);
    QUORL_CHECK(wordsBecomeProperties);
    QUORL_CHECK(aFailureOutlivesItsParser);
    QUORL_CHECK(eachParseStartsAfresh);
    QUORL_CHECK(helpListsTheNamedOptionsInOrder);
    CPPUNIT_TEST_SUITE_END();

public:
    void wordsBecomeProperties()
    {
        // Longer than the 255 characters that a formatted property value keeps, so a path that
        // went through formatting would come back cut. The "a%s" below would be altered likewise.
        const std::string longPath(400, 'p');
        // An option takes the next word as its value even if that word names an option, so
        // "-kmer-size -out 3" sets "-out" and leaves 3 unknown. Names are matched with their case.
        const struct
        {
            std::string line;
            std::vector<std::string> elements;
            std::string warnings;
        } cases[] = {
            {"", {"<-kmer-size>31</-kmer-size>"}, ""},
            {" -help  -out a%s ", {"<-kmer-size>31</-kmer-size>", "<-out>a%s</-out>", "<-help></-help>"}, ""},
            {"-kmer-size -out 3 -HELP",
             {"<-kmer-size>-out</-kmer-size>"},
             "Warning : Unknown '3'\nWarning : Unknown '-HELP'\n"},
            {"-kmer-size 21 -kmer-size 41",
             {"<-kmer-size>21</-kmer-size>"},
             "Warning : Option -kmer-size already seen, ignored...\n"},
            {"-out a -out " + longPath, {"<-kmer-size>31</-kmer-size>", "<-out>" + longPath + "</-out>"}, ""},
        };
        for (const auto& [line, elements, warnings] : cases)
        {
            std::string xml = "<input>";
            for (const std::string& element : elements)
                xml += "\n   " + element;

            OptionsParser parser = sampleParser();
            CPPUNIT_ASSERT_EQUAL(xml + "\n</input>", parser.parse(line)->getXML());
            CPPUNIT_ASSERT_EQUAL(warnings, displayed(parser, &OptionsParser::displayWarnings));
        }
    }

    void aFailureOutlivesItsParser()
    {
        // The needed options may come later on the line, but an excluded one counts only if it
        // came before: "-zip -out b -kmer-size 5" passes and "-kmer-size 5 -zip" fails. Errors are
        // collected, so a lone "-out" reports both its missing argument and the missing -in.
        const std::pair<std::string, std::string> cases[] = {
            {"-in a -zip -out b -kmer-size 5", ""},
            {"-out", "Error : Too few arguments for the -out option...\nError : Option '-in' is mandatory\n"},
            {"-in a -zip", "Error : Option -zip must be used with one of the following options : -out -help\n"},
            {"-in a -kmer-size 5 -zip", "Error : Option -zip can't be used with option -kmer-size, ignored...\n"},
        };
        for (const auto& [line, errors] : cases)
            CPPUNIT_ASSERT_EQUAL(errors, errorsOf(line));
    }

    void eachParseStartsAfresh()
    {
        OptionsParser parser = sampleParser();
        // The count of 5 passed below includes the null pointer, so -out meets the end of the list
        // where its argument should be.
        const char* const cutShort[] = {"program", "-help", "stray", "-out", nullptr};
        CPPUNIT_ASSERT_THROW(parser.parse(5, cutShort), OptionFailure);
        CPPUNIT_ASSERT(parser.saw("-help") && !parser.saw("-out"));

        // Neither the -help nor the stray word of the failed parse may show up in the next one.
        CPPUNIT_ASSERT(parser.parse("")->get("-help") == nullptr);
        CPPUNIT_ASSERT(displayed(parser, &OptionsParser::displayWarnings).empty());
    }

    void helpListsTheNamedOptionsInOrder()
    {
        OptionsParser parser("tool");
        parser.push_back(new OptionOneParam("", "nameless"));
        parser.push_front(sampleParser());
        // What comes back is the number of options left: one nameless and three from the sample,
        // less -out.
        CPPUNIT_ASSERT_EQUAL(std::size_t(3), parser.remove("-out"));
        parser.parse("-kmer-size 21");
        // The default shown is the current value, 21 after the parse and not the declared 31. The
        // option without a name is left out, and the names are padded to the longest.
        CPPUNIT_ASSERT_EQUAL(std::string("USAGE for 'tool'\n"
                                         "    -help      (0 arg) :    this text\n"
                                         "    -kmer-size (1 arg) :    size  [default '21']\n"),
                             displayed(parser, &OptionsParser::displayHelp));

        // A word that belongs to no option goes to the one with the empty name.
        parser.giveToNoOption("word");
        CPPUNIT_ASSERT_EQUAL(std::string("word"), parser.lookForOption("")->getValue());
        ASSERT_HOLDS(displayed(parser, &OptionsParser::displayVersion), "'\n* supported kmer sizes 32 64 96 128\n");
    }
};

QUORL_REGISTER_SUITE(OptionsParserTest);

} // namespace quorl::tests
