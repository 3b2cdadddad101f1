#pragma once

#include <quorl/tools/misc/IProperties.hpp>

#include <vector>

namespace quorl::core::tools::misc::impl
{

/// A property list in memory, for one thread at a time.
class Properties : public IProperties
{
public:
    /// A name that isn't empty becomes the key of a root entry.
    explicit Properties(const std::string& rootName = "");

    /// They copy the entries; assignment drops those that were there.
    Properties(const Properties& other);
    Properties& operator=(const Properties& other);

    void accept(IPropertiesVisitor* visitor) const override;

    QUORL_PRINTF(4, 5)
    IProperty* add(std::size_t depth, const std::string& key, const char* format = nullptr, ...) override;
    IProperty* add(std::size_t depth, const std::string& key, const std::string& value) override;
    void add(std::size_t depth, IProperties* other) override;
    void add(IProperty* property, std::va_list others) override;
    void merge(IProperties* other) override;

    IProperty* operator[](const std::string& key) const override { return get(key); }
    IProperty* get(const std::string& key) const override;
    std::string getStr(const std::string& key) const override;
    std::int64_t getInt(const std::string& key) const override;
    double getDouble(const std::string& key) const override;
    void setStr(const std::string& key, const std::string& value) override;
    void setInt(const std::string& key, std::int64_t value) override;
    void setDouble(const std::string& key, double value) override;

    IProperties* clone() const override { return new Properties(*this); }
    std::list<IProperties*> map(const std::string& /*prefix*/) const override { return {}; }
    std::set<std::string> getKeys() const override;
    void setToFront(const std::string& key) override;

    std::string getXML() const override;
    void readXML(std::istream& stream) override;
    void dump(std::ostream& stream) const override;

    /// Appends, at depth 0, an entry for each line whose first word starts with a letter: that word is the key and the
    /// rest of the line the value. A file that cannot be opened adds nothing.
    void readFile(const std::string& path);

private:
    IProperty& require(const std::string& key) const;
    void insert(IProperties* other, std::size_t depth, std::set<std::string> skippedKeys);

    std::vector<Ref<IProperty>> _entries;
};

} // namespace quorl::core::tools::misc::impl
