#include <quorl/tools/storage/impl/DriverHDF5.hpp>

#include <quorl/system/Exception.hpp>
#include <quorl/tools/storage/impl/ErrorHDF5.hpp>

#include <fcntl.h>
#include <hdf5.h>
#include <unistd.h>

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

struct OpenFile
{
    std::string path;
    pid_t opener = 0;
    bool isComplete = false;

    /// The cause of the first refused write, if any, and the writes from that one on.
    std::string refusal;
    bool isRefusalKnown = false;
    std::vector<KeptWrite> keptWrites;
};

hid_t driverId = H5I_INVALID_HID;
H5FD_class_t defaultDriver;

/// By the handle of their file. Never destroyed, since HDF5 closes the last files after the static objects have gone.
std::map<const void*, OpenFile>& openFiles()
{
    static auto* const all = new std::map<const void*, OpenFile>;
    return *all;
}

/// The address of the file's descriptor.
const void* handleOf(H5FD_t* file)
{
    void* handle = nullptr;
    defaultDriver.get_handle(file, H5P_DEFAULT, &handle);
    return handle;
}

OpenFile& stateOf(H5FD_t* file)
{
    return openFiles()[handleOf(file)];
}

/// Null when HDF5 fails.
OpenFile* stateOf(hid_t file)
{
    void* handle = nullptr;
    return H5Fget_vfd_handle(file, H5P_DEFAULT, &handle) >= 0 ? &openFiles()[handle] : nullptr;
}

/// Of what HDF5 meant to write together, a part is now in the file: opened again, it could read as zeros for items.
void eraseSignature(H5FD_t* file)
{
    constexpr char NO_SIGNATURE[8] = {};
    defaultDriver.write(file, H5FD_MEM_SUPER, H5P_DEFAULT, 0, sizeof(NO_SIGNATURE), NO_SIGNATURE);
}

/// Makes a change to the file unless an earlier one was refused. True when the change was made.
template <typename Change>
bool attempt(H5FD_t* file, Change change)
{
    OpenFile& state = stateOf(file);
    if (state.refusal.empty() && change() < 0)
    {
        state.refusal = lastErrorHDF5();
        if (!state.isComplete)
            eraseSignature(file);
        H5Eclear2(H5E_DEFAULT);
    }
    return state.refusal.empty();
}

H5FD_t* openFile(const char* path, unsigned flags, hid_t access, haddr_t maxAddress) noexcept
{
    H5FD_t* const file = defaultDriver.open(path, flags, access, maxAddress);
    if (file == nullptr)
        return nullptr;

    // A program started by this process would otherwise hold the file's lock for as long as it runs.
    fcntl(*static_cast<const int*>(handleOf(file)), F_SETFD, FD_CLOEXEC);
    stateOf(file).path = path;
    stateOf(file).opener = getpid();
    return file;
}

herr_t writeFile(H5FD_t* file, H5FD_mem_t kind, hid_t transfer, haddr_t address, size_t size,
                 const void* buffer) noexcept
{
    if (!attempt(file, [&] { return defaultDriver.write(file, kind, transfer, address, size, buffer); }))
    {
        const auto* bytes = static_cast<const char*>(buffer);
        stateOf(file).keptWrites.push_back({address, std::vector<char>(bytes, bytes + size)});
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
    for (const KeptWrite& kept : stateOf(file).keptWrites)
    {
        const haddr_t begin = std::max(address, kept.address);
        const haddr_t end = std::min<haddr_t>(address + size, kept.address + kept.bytes.size());
        if (begin < end)
            std::memcpy(static_cast<char*>(buffer) + (begin - address), &kept.bytes[begin - kept.address], end - begin);
    }
    return status;
}

herr_t closeFile(H5FD_t* file) noexcept
{
    OpenFile state = std::move(stateOf(file));
    openFiles().erase(handleOf(file));
    // HDF5's lock lies on the open, which a child forked without exec shares: it would keep the file from being
    // opened again for as long as it lives. Such a child that closes its copy leaves the lock to the opener.
    if (state.opener == getpid() && defaultDriver.unlock != nullptr && defaultDriver.unlock(file) < 0)
        H5Eclear2(H5E_DEFAULT);
    if (defaultDriver.close(file) < 0 && state.refusal.empty())
        state.refusal = lastErrorHDF5();

    // Files are closed by destructors, which cannot throw.
    if (!state.refusal.empty() && !state.isRefusalKnown)
        system::reportUnthrown(system::Exception("unable to close file %s (%s); %s", state.path.c_str(),
                                                 state.refusal.c_str(),
                                                 state.isComplete ? "it is whole" : "it is lost"));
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
        driver.open = openFile;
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
    OpenFile* const state = stateOf(file);
    if (state == nullptr)
        return lastErrorHDF5();
    state->isRefusalKnown = !state->refusal.empty();
    return state->refusal;
}

void DriverHDF5::setComplete(hid_t file, bool isComplete)
{
    if (OpenFile* const state = stateOf(file))
        state->isComplete = isComplete;
}

} // namespace quorl::core::tools::storage::impl
