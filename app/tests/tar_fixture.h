/*
 * Packs a list of entries into a bzip2-compressed tar in memory through libarchive, one header per
 * entry and data for plain files only. Names and link targets are passed on unchecked, so a test
 * can build paths an unpacker must refuse.
 */
#pragma once

#include <QtCore/QByteArray>

#include <archive.h>
#include <archive_entry.h>

#include <vector>

struct TarEntry {
  QByteArray name;
  // The bytes of a File, the target path of a Symlink or Hardlink, and unused for a Folder.
  QByteArray content;
  enum Kind { File, Folder, Symlink, Hardlink } kind = File;
};

// A tar.bz2 holding exactly the given entries, hostile ones included.
inline QByteArray TarBz2(const std::vector<TarEntry>& entries) {
  // The compressed archive has to fit in this 1 MiB, as libarchive does not grow the buffer.
  QByteArray out(1 << 20, '\0');
  size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_add_filter_bzip2(writer);
  archive_write_set_format_pax_restricted(writer);
  archive_write_open_memory(writer, out.data(), out.size(), &used);
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.constData());
    archive_entry_set_perm(entry, 0644);
    switch (e.kind) {
      case TarEntry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_size(entry, e.content.size());
        break;
      case TarEntry::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
      case TarEntry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.content.constData());
        break;
      case TarEntry::Hardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.content.constData());
        break;
    }
    archive_write_header(writer, entry);
    if (e.kind == TarEntry::File) archive_write_data(writer, e.content.constData(), e.content.size());
    archive_entry_free(entry);
  }
  // Closing flushes the compressor's last block, so `used` is final only after it.
  archive_write_close(writer);
  archive_write_free(writer);
  out.resize(static_cast<qsizetype>(used));
  return out;
}
