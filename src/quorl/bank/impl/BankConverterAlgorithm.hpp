#pragma once

#include <quorl/bank/impl/BankBinary.hpp>
#include <quorl/bank/impl/SequenceTally.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

#include <string>
#include <vector>

namespace quorl::core::bank::impl
{

/// Copies a bank into a binary bank, cutting its sequences at every N and dropping the pieces that hold no k-mer.
class BankConverterAlgorithm : public tools::misc::impl::Algorithm
{
public:
    /// Takes a reference on the bank. No file is touched. With a second file name, a second binary bank keeps every
    /// piece, those too short for this k included, so that it serves builds of any k.
    BankConverterAlgorithm(IBank* bank, std::size_t kmerSize, const std::string& outputFilename,
                           const std::string& keptFilename = "");

    /// Reads back the information of an earlier conversion. It has no banks, and `execute` does nothing.
    explicit BankConverterAlgorithm(tools::storage::impl::Storage& storage);

    /// Replaces the output files. When no piece is kept, or the conversion fails, no file is left. Throws Exception,
    /// before anything is touched, when the input reads one of them.
    void execute() override;

    /// Throws Exception when an output file has gone or shrunk since it was written: it would read as a smaller bank.
    void checkOutput() const;

    /// The binary bank; a caller that keeps it takes its own reference.
    IBank* getOutputBank() const { return _outputBank.get(); }

private:
    /// The binary banks that are written.
    std::vector<BankBinary*> outputs() const;

    void removeOldOutput();

    /// Returns the tally of what was read.
    SequenceTally convert();

    void describe(const SequenceTally& input);

    Ref<IBank> _inputBank;
    Ref<BankBinary> _outputBank;
    Ref<BankBinary> _keptBank; ///< Null unless every piece is kept too.
};

} // namespace quorl::core::bank::impl
