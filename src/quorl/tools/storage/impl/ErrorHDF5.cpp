#include <quorl/tools/storage/impl/ErrorHDF5.hpp>

#include <hdf5.h>

#include <string_view>

namespace quorl::core::tools::storage::impl
{

std::string lastErrorHDF5()
{
    const char* innermost = nullptr;
    const H5E_walk2_t keepFirst = [](unsigned position, const H5E_error2_t* error, void* result) -> herr_t
    {
        if (position == 0)
            *static_cast<const char**>(result) = error->desc;
        return 0;
    };
    H5Ewalk2(H5E_DEFAULT, H5E_WALK_UPWARD, keepFirst, &innermost);
    const std::string text = innermost != nullptr ? innermost : "unknown HDF5 error";

    // A failed system call is told as its name followed by a dump of many values, of which only the reason helps.
    constexpr std::string_view REASON_LABEL = "error message = '";
    const std::size_t label = text.rfind(REASON_LABEL);
    if (label == std::string::npos)
        return text.substr(0, text.find('\n'));

    const std::size_t reason = label + REASON_LABEL.size();
    return text.substr(0, text.find_first_of(":,")) + ": " + text.substr(reason, text.find('\'', reason) - reason);
}

} // namespace quorl::core::tools::storage::impl
