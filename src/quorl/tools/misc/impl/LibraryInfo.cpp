/*
 * Builds the property list that describes the library once, on the first request, and hands that
 * same list to every caller.
 */
#include <quorl/tools/misc/impl/LibraryInfo.hpp>

#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/impl/Properties.hpp>

namespace quorl::core::tools::misc::impl
{

namespace
{

Ref<IProperties> describeBuild()
{
    const system::ISystemInfo& build = system::impl::System::info();
    Ref<IProperties> info = new Properties("quorl-core-library");
    info->add(1, "version", "%s", build.getVersion().c_str());
    info->add(1, "build_date", "%s", build.getBuildDate().c_str());
    info->add(1, "build_system", "%s", build.getBuildSystem().c_str());
    info->add(1, "build_compiler", "%s", build.getBuildCompiler().c_str());
    info->add(1, "build_kmer_size", "%s", LibraryInfo::KMER_SIZES);
    return info;
}

} // namespace

IProperties* LibraryInfo::getInfo()
{
    // A local static is initialised once, even when several threads arrive here together. The Ref
    // keeps the list, so callers get a borrowed pointer.
    static const Ref<IProperties> info = describeBuild();
    return info.get();
}

} // namespace quorl::core::tools::misc::impl
