#include "platform/sql/embedded_page_cache.h"

#include "platform/sql/database_string.h"

namespace tv::sql {

namespace {

// One parameter of one-byte length; false when the value does not fit.
bool AddPageCacheParameter(std::string& parameters, char code, const std::string& value) {
  if (value.size() > 255) return false;
  parameters += code;
  parameters += static_cast<char>(value.size());
  parameters += value;
  return true;
}

// The attachment parameters that open a database with a cache of `pages`; empty when they cannot be written.
std::string PageCacheAttachParameters(const Credentials& credentials, int pages) {
  std::string parameters(1, static_cast<char>(isc_dpb_version1));
  const std::string user = credentials.user.empty() ? kEmbeddedUser : credentials.user;
  if (!AddPageCacheParameter(parameters, isc_dpb_user_name, user)) return {};
  if (!AddPageCacheParameter(parameters, isc_dpb_config, "DefaultDbCachePages = " + std::to_string(pages)))
    return {};
  return parameters;
}

}  // namespace

EmbeddedPageCache::EmbeddedPageCache(const std::string& database, const Credentials& credentials) {
  if (credentials.page_cache <= 0) return;
  const DatabaseString where = DatabaseString::Parse(database);
  if (!where.Embedded()) return;  // a server sizes its own cache
  const std::string parameters = PageCacheAttachParameters(credentials, credentials.page_cache);
  if (parameters.empty()) return;
  ISC_STATUS_ARRAY status{};
  if (isc_attach_database(status, 0, where.path.c_str(), &handle_, static_cast<short>(parameters.size()),
                          parameters.data()))
    handle_ = 0;
}

EmbeddedPageCache::~EmbeddedPageCache() {
  if (handle_ == 0) return;
  ISC_STATUS_ARRAY status{};
  isc_detach_database(status, &handle_);
}

}  // namespace tv::sql
