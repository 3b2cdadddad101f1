/*
 * Converts a bank to binary form in one pass and records figures about the run. Old output files
 * are removed first, then the sequences are copied, the files completed and their sizes checked,
 * and last the figures are noted. A failure after the removal deletes the outputs again. An object
 * restored from storage has no banks, only the figures.
 */
#include <quorl/bank/impl/BankConverterAlgorithm.hpp>

#include <quorl/system/Exception.hpp>

namespace quorl::core::bank::impl
{

namespace
{

/// Also the name of the step's group in a stored graph.
constexpr const char* NAME = "bankconverter";

constexpr const char* PROGRESS_LABEL = "Bank: fasta to binary                  ";

} // namespace

// The k-mer size is the shortest piece that the output takes: with 5, ACGTNACGTA leaves only ACGTA
// there. The kept bank has a minimum of 1 and stores ACGT too; 0 would turn the cutting off.
BankConverterAlgorithm::BankConverterAlgorithm(IBank* bank, std::size_t kmerSize, const std::string& outputFilename,
                                               const std::string& keptFilename)
    : Algorithm(NAME), _inputBank(bank), _outputBank(new BankBinary(outputFilename, kmerSize)),
      _keptBank(keptFilename.empty() ? nullptr : new BankBinary(keptFilename, 1))
{
}

BankConverterAlgorithm::BankConverterAlgorithm(tools::storage::impl::Storage& storage) : Algorithm(NAME)
{
    restoreInfo(storage.getGroup(NAME).getProperty("xml"));
}

void BankConverterAlgorithm::execute()
{
    if (!_inputBank)
        return;

    // This stays outside the try block: it throws when the input reads an output file, and the
    // cleanup below would then delete that input.
    removeOldOutput();
    try
    {
        describe(convert());
    }
    catch (...)
    {
        // The blocks written so far would read as a sound, smaller bank.
        for (BankBinary* const output : outputs())
            output->remove();
        throw;
    }
}

void BankConverterAlgorithm::checkOutput() const
{
    for (BankBinary* const output : outputs())
    {
        if (output->getSize() < output->getNbBytesWritten())
            throw system::Exception("sequences were lost: the binary bank %s has gone or shrunk",
                                    output->getId().c_str());
    }
}

std::vector<BankBinary*> BankConverterAlgorithm::outputs() const
{
    std::vector<BankBinary*> banks;
    for (const Ref<BankBinary>& bank : {_outputBank, _keptBank})
    {
        if (bank)
            banks.push_back(bank.get());
    }
    return banks;
}

void BankConverterAlgorithm::removeOldOutput()
{
    for (BankBinary* const output : outputs())
    {
        const std::string filename = output->getId();
        if (_inputBank->readsFile(filename))
            throw system::Exception("the conversion would overwrite its own input %s", filename.c_str());
        if (!output->remove())
            throw system::Exception("unable to remove the old file %s", filename.c_str());
    }
}

SequenceTally BankConverterAlgorithm::convert()
{
    const auto nbExpected = static_cast<std::uint64_t>(_inputBank->estimateNbItems());
    const auto sequences = withProgress(_inputBank->iterator(), nbExpected, PROGRESS_LABEL);
    SequenceTally input;
    {
        const tools::misc::impl::TimeInfoScope timer(getTimeInfo(), "conversion");
        for (sequences->first(); !sequences->isDone(); sequences->next())
        {
            const Sequence& sequence = sequences->item();
            _outputBank->insert(sequence);
            if (_keptBank)
                _keptBank->insert(sequence);
            // Counts the sequence as it was read, with every N and the pieces that were dropped.
            input.add(sequence.getDataSize());
        }
    }
    // Completing a file sets the byte count that the check below compares with its size. A bank
    // that stored nothing has a count of 0 and passes.
    for (BankBinary* const output : outputs())
        output->flush();
    checkOutput();
    return input;
}

void BankConverterAlgorithm::describe(const SequenceTally& input)
{
    // The ratio is nucleotides read for each byte written: 4000 for a file of 1000 bytes print as
    // 4.000. Letters that were not stored count too, so it can exceed the four that fit in a byte.
    const std::uint64_t outputSize = _outputBank->getSize();
    tools::misc::IProperties& info = *getInfo();
    info.add(1, "info");
    info.add(2, "input", "%s", _inputBank->getId().c_str());
    info.add(2, "sequences_number", std::to_string(input.number));
    info.add(2, "sequences_size", std::to_string(input.totalSize));
    info.add(2, "output_size", std::to_string(outputSize));
    // Dividing 0 by 0 would print as "-nan" on some processors.
    if (outputSize == 0)
        info.add(2, "ratio", input.totalSize == 0 ? "nan" : "inf");
    else
        info.add(2, "ratio", "%.3f", static_cast<double>(input.totalSize) / static_cast<double>(outputSize));
    info.add(1, getTimeInfo().getProperties("time"));
}

} // namespace quorl::core::bank::impl
