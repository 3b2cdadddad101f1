#include <quorl/tools/storage/impl/DriverHDF5.hpp>

#include <quorl/tools/storage/impl/ErrorHDF5.hpp>

#include <hdf5.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace quorl::core::tools::storage::impl
{

namespace
{

struct KeptWrite
{
    haddr_t address;
    std::vector<char> bytes;
};

/// What is known of a file since a write to it was refused.
struct Refusal
{
    std::string cause;
    std::vector<KeptWrite> writes;
};

hid_t driverId = H5I_INVALID_HID;
H5FD_class_t defaultDriver;

/// By the handle of their file. Never destroyed, since HDF5 closes the last files after the static objects have gone.
std::map<const void*, Refusal>& refusals()
{
    static auto* const all = new std::map<const void*, Refusal>;
    return *all;
}

const void* handleOf(H5FD_t* file)
{
    void* handle = nullptr;
    defaultDriver.get_handle(file, H5P_DEFAULT, &handle);
    return handle;
}

Refusal* findRefusal(const void* handle)
{
    const auto found = refusals().find(handle);
    return found != refusals().end() ? &found->second : nullptr;
}

/// Of what HDF5 meant to write together, a part is now in the file: opened again, it could read as zeros for items.
void eraseSignature(H5FD_t* file)
{
    constexpr char NO_SIGNATURE[8] = {};
    defaultDriver.write(file, H5FD_MEM_SUPER, H5P_DEFAULT, 0, sizeof(NO_SIGNATURE), NO_SIGNATURE);
}

/// Makes a change to the file unless an earlier one was refused. Returns null when the change was made.
template <typename Change>
Refusal* attempt(H5FD_t* file, Change change)
{
    Refusal* refusal = findRefusal(handleOf(file));
    if (refusal == nullptr && change() < 0)
    {
        refusal = &refusals()[handleOf(file)];
        refusal->cause = lastErrorHDF5();
        eraseSignature(file);
        H5Eclear2(H5E_DEFAULT);
    }
    return refusal;
}

herr_t writeFile(H5FD_t* file, H5FD_mem_t kind, hid_t transfer, haddr_t address, size_t size,
                 const void* buffer) noexcept
{
    if (Refusal* refusal =
            attempt(file, [&] { return defaultDriver.write(file, kind, transfer, address, size, buffer); }))
    {
        const auto* bytes = static_cast<const char*>(buffer);
        refusal->writes.push_back({address, std::vector<char>(bytes, bytes + size)});
    }
    return 0;
}

herr_t resizeFile(H5FD_t* file, hid_t transfer, hbool_t closing) noexcept
{
    attempt(file, [&] { return defaultDriver.truncate(file, transfer, closing); });
    return 0;
}

herr_t readFile(H5FD_t* file, H5FD_mem_t kind, hid_t transfer, haddr_t address, size_t size, void* buffer) noexcept
{
    const herr_t status = defaultDriver.read(file, kind, transfer, address, size, buffer);
    if (const Refusal* refusal = findRefusal(handleOf(file)))
    {
        for (const KeptWrite& kept : refusal->writes)
        {
            const haddr_t begin = std::max(address, kept.address);
            const haddr_t end = std::min<haddr_t>(address + size, kept.address + kept.bytes.size());
            if (begin < end)
                std::memcpy(static_cast<char*>(buffer) + (begin - address), &kept.bytes[begin - kept.address],
                            end - begin);
        }
    }
    return status;
}

herr_t closeFile(H5FD_t* file) noexcept
{
    refusals().erase(handleOf(file));
    // Files are closed by destructors, which have nobody to tell.
    defaultDriver.close(file);
    return 0;
}

herr_t forgetDriver() noexcept
{
    driverId = H5I_INVALID_HID;
    return 0;
}

/// HDF5 shows the functions of a driver only through a file that is open with it.
bool findDefaultDriver()
{
    const IdentifierHDF5 access(H5Pcreate(H5P_FILE_ACCESS));
    if (H5Pset_fapl_sec2(access) < 0)
        return false;
    H5FD_t* file = H5FDopen("/dev/null", H5F_ACC_RDONLY, access, HADDR_UNDEF);
    if (file == nullptr)
        return false;
    defaultDriver = *file->cls;
    return H5FDclose(file) >= 0;
}

} // namespace

hid_t DriverHDF5::getId()
{
    if (driverId < 0 && findDefaultDriver())
    {
        H5FD_class_t driver = defaultDriver;
        driver.write = writeFile;
        driver.truncate = resizeFile;
        driver.read = readFile;
        driver.close = closeFile;
        driver.terminate = forgetDriver;
        driverId = H5FDregister(&driver);
    }
    return driverId;
}

std::string DriverHDF5::getRefusal(hid_t file)
{
    if (refusals().empty())
        return "";

    void* handle = nullptr;
    if (H5Fget_vfd_handle(file, H5P_DEFAULT, &handle) < 0)
        return lastErrorHDF5();
    const Refusal* refusal = findRefusal(handle);
    return refusal != nullptr ? refusal->cause : "";
}

} // namespace quorl::core::tools::storage::impl
