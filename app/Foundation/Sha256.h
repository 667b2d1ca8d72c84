#pragma once

#include <QtCore/QString>

#include <cstddef>
#include <memory>

struct evp_md_ctx_st;

// A SHA-256 taken over bytes as they pass. Model downloads hash every byte as it arrives, so this
// uses the crypto library whose digest runs on the processor's SHA instructions where it has them.
class Sha256 {
 public:
  Sha256();
  void Add(const char* bytes, std::size_t length);
  // 64 lower-case hexadecimal digits; ends the digest.
  QString Hex();

 private:
  struct Free {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> context_;
};
