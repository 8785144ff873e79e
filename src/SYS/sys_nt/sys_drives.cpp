// Drive services: probe of a drive, free space, drive kind and file system.
//
// Workload: a few calls when the user picks a drive or a volume is
// connected.
#include <string>

#include "sys.h"
#include "sys_state.h"
#include "winkrnl.h"

namespace {

// Answers questions about a drive letter by asking the system about its root path. Several
// services only translate the drive type into small codes of their own, while others open a probe
// file, read the free space or ask for the file system's name. They all clear the layer error on
// entry, but those that look at the type alone never set it, so a bad drive shows only in their
// return value.
uint32_t drive_type(char drive) { return GetDriveType(sysnt::drive_root(drive).c_str()); }

// Switches the critical-error boxes off for its lifetime.
class QuietErrors {
 public:
  // SetErrorMode returns the mode it replaces, which the destructor puts back. A copy would
  // restore it a second time, hence the deleted copy operations.
  QuietErrors() : previous_(SetErrorMode(QZK_SEM_FAILCRITICALERRORS)) {}
  ~QuietErrors() { SetErrorMode(previous_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  uint32_t previous_;
};

}  // namespace

extern "C" {

QZ_API int SYS_file_chkfloppy(char drive) {
  sysnt::clear_error();
  const std::string probe = sysnt::drive_root(drive) + "qzchkfp.tmp";
  QzkHandle file;
  {
    QuietErrors quiet;
    // Opening for writing tests more than the presence of a medium, and delete-on-close removes
    // the probe file when the handle is closed.
    file = CreateFile(probe.c_str(), QZK_GENERIC_READ | QZK_GENERIC_WRITE, 3, QZK_OPEN_ALWAYS,
                      QZK_FILE_ATTRIBUTE_HIDDEN | QZK_FILE_FLAG_DELETE_ON_CLOSE);
  }
  if (file != QZK_INVALID_HANDLE) {
    CloseHandle(file);
    return 0;
  }
  const uint32_t error = GetLastError();
  sysnt::set_error(SYS_ERR_FROM_OS);
  switch (error) {
    case QZK_ERROR_FILE_NOT_FOUND: case QZK_ERROR_ACCESS_DENIED: case QZK_ERROR_WRITE_PROTECT:
      return 2;
    case 11: case QZK_ERROR_NOT_DOS_DISK: case 27: case QZK_ERROR_UNRECOGNIZED_MEDIA:
      return 3;
    default:
      return 1;
  }
}

QZ_API double SYS_file_dspace(const char* drive) {
  sysnt::clear_error();
  if (drive == nullptr) {
    sysnt::set_error(SYS_ERR_INVALID);
    return -1.0;
  }
  uint32_t sectors = 0, bytes = 0, free_clusters = 0, total = 0;
  if (!GetDiskFreeSpace(sysnt::drive_root(drive[0]).c_str(), &sectors, &bytes, &free_clusters, &total)) {
    sysnt::set_error(SYS_ERR_FROM_OS);
    return -1.0;
  }
  // Worked in doubles because the product can pass 32 bits: 2,000,000 free clusters of 8 sectors
  // of 512 bytes are 8,192,000,000 bytes, returned as 8,000,000 kilobytes.
  return static_cast<double>(free_clusters) * static_cast<double>(bytes) * static_cast<double>(sectors) / 1024.0;
}

QZ_API int SYS_file_isrmvbl(char drive) {
  sysnt::clear_error();
  switch (drive_type(drive)) {
    case QZK_DRIVE_REMOVABLE: case QZK_DRIVE_CDROM: return 1;
    case QZK_DRIVE_FIXED: case QZK_DRIVE_REMOTE: return 0;
    default: return -1;
  }
}

QZ_API int SYS_file_isremote(char drive) {
  sysnt::clear_error();
  return drive_type(drive) == QZK_DRIVE_REMOTE ? 1 : 0;
}

QZ_API int SYS_file_isnrdy(char drive) {
  sysnt::clear_error();
  const uint32_t type = drive_type(drive);
  // Judged by type alone: a removable or CD drive gives 1 even with a medium in it.
  return (type == QZK_DRIVE_FIXED || type == QZK_DRIVE_REMOTE) ? 0 : 1;
}

QZ_API int SYS_file_isexist(char drive) {
  sysnt::clear_error();
  const uint32_t type = drive_type(drive);
  return (type != QZK_DRIVE_UNKNOWN && type != QZK_DRIVE_NO_ROOT_DIR) ? 1 : 0;
}

QZ_API int SYS_file_fstype(char drive) {
  sysnt::clear_error();
  switch (drive_type(drive)) {
    case QZK_DRIVE_REMOTE: return 1;
    case QZK_DRIVE_REMOVABLE: case QZK_DRIVE_CDROM: return 2;
    // Only a fixed drive goes on to the volume query; the other types are settled by their kind.
    case QZK_DRIVE_FIXED: break;
    default: return 0;
  }
  char name[32] = {};
  if (!GetVolumeInformation(sysnt::drive_root(drive).c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                            name, sizeof name)) {
    sysnt::set_error(SYS_ERR_FROM_OS);
    return 0;
  }
  const std::string fs = name;
  if (fs == "FAT") return 3;
  if (fs == "HPFS" || fs == "HPFS386") return 5;
  // Any other name, NTFS among them, gives 4.
  return 4;
}

}  // extern "C"
