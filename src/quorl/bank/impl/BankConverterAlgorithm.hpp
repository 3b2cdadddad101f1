#pragma once

#include <quorl/bank/impl/BankBinary.hpp>
#include <quorl/bank/impl/SequenceTally.hpp>
#include <quorl/tools/misc/impl/Algorithm.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

#include <string>

namespace quorl::core::bank::impl
{

/// Copies a bank into a binary bank, cutting its sequences at every N and dropping the pieces that hold no k-mer.
class BankConverterAlgorithm : public tools::misc::impl::Algorithm
{
public:
    /// Takes a reference on the bank. No file is touched. A k-mer size of 1 keeps every piece, for builds of any k.
    BankConverterAlgorithm(IBank* bank, std::size_t kmerSize, const std::string& outputFilename);

    /// Reads back the information of an earlier conversion. It has no banks, and `execute` does nothing.
    explicit BankConverterAlgorithm(tools::storage::impl::Storage& storage);

    /// Replaces the output file. When no piece is kept, or the conversion fails, no file is left. Throws Exception,
    /// before anything is touched, when the input reads that file.
    void execute() override;

    /// Throws Exception when the output file has gone or shrunk since it was written: it would read as a smaller bank.
    void checkOutput() const;

    /// The binary bank; a caller that keeps it takes its own reference.
    IBank* getOutputBank() const { return _outputBank.get(); }

private:
    void removeOldOutput();

    /// Returns the tally of what was read.
    SequenceTally convert();

    void describe(const SequenceTally& input);

    Ref<IBank> _inputBank;
    Ref<BankBinary> _outputBank;
};

} // namespace quorl::core::bank::impl
