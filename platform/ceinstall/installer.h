#pragma once
// The package installer: copies a package into its install folder around the setup module's
// install hooks, and removes it again around the uninstall hooks. The installer keeps what it
// needs for the removal (manifest, setup module, list of installed files) in
// \Windows\AppMgr\<package name>.
#include <filesystem>
#include <string>

enum class InstallOutcome { Done, Cancelled, Failed };

struct InstallReport {
    InstallOutcome outcome = InstallOutcome::Failed;
    std::string message; // why it failed or stopped
};

InstallReport InstallPackage(const std::filesystem::path& packageFolder);
InstallReport UninstallPackage(const std::wstring& packageName);
