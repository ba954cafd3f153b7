#pragma once

#include <string>

#include <zip.h>

namespace zarnic {

// The libzip functions the archive readers and writers use.
// clang-format off
#define ZARNIC_ZIP_FUNCTIONS(X)                                                                    \
    X(zip_close) X(zip_dir_add) X(zip_discard) X(zip_error_fini) X(zip_error_init)                 \
    X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) X(zip_file_add)                \
    X(zip_file_set_external_attributes) X(zip_file_set_mtime) X(zip_file_strerror)                 \
    X(zip_fopen_index) X(zip_fread) X(zip_get_num_entries) X(zip_name_locate) X(zip_open)          \
    X(zip_open_from_source) X(zip_set_file_compression) X(zip_source_buffer)                       \
    X(zip_source_buffer_create) X(zip_source_close) X(zip_source_free) X(zip_source_keep)          \
    X(zip_source_open) X(zip_source_read) X(zip_stat_index) X(zip_strerror)
// clang-format on

// libzip and the compression and crypto libraries behind it are loaded when the first archive
// is read or written, not at program start: most sessions touch none.
struct ZipLibrary
{
#define ZARNIC_ZIP_FIELD(Name) decltype(&::Name) Name = nullptr;
    ZARNIC_ZIP_FUNCTIONS(ZARNIC_ZIP_FIELD)
#undef ZARNIC_ZIP_FIELD
    bool Loaded = false;
    std::string Error; // why it is not loaded
};

// The functions of the library SoName; Loaded is false when the library or one of them is
// missing.
ZipLibrary LoadZipLibrary(const char *SoName);
// libzip.so.4, loaded once at the first call from any thread.
const ZipLibrary &LibZip();

} // namespace zarnic
