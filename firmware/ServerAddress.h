#pragma once

#include "core/SettingsKeys.h"

#include <QString>

// Address rules of the firmware/update server. Pure functions: the manager
// keeps the stored host and ports, these only turn them into URLs.
namespace ServerAddress {

// Built into the product; an installation points elsewhere through the seed
// settings file next to the executable.
inline constexpr const char* defaultHost = SettingsKeys::ServerHost.defaultValue;
inline constexpr int defaultDocsPort = SettingsKeys::DocsPort.defaultValue;
inline constexpr int defaultApiPort = SettingsKeys::ApiPort.defaultValue;

// Trimmed, empty replaced by the default host, trailing slashes removed and
// "http://" put in front unless the text already names http or https.
QString normalizeServerHost(const QString& host);

// A port outside 1..65535 is replaced by the fallback, never rejected.
int validPort(int port, int fallback);

// normalized host + ":" + port + path, with a leading "/" inserted when the
// path lacks one.
QString buildApiUrl(const QString& host, int apiPort, const QString& path);

// The reachability rule of the status probe: no network error, and an HTTP
// status of 200-399 or none at all (a reply without an HTTP layer).
bool probeReachable(bool networkError, int httpStatus);

QString docsZhUrl(const QString& host, int docsPort);
QString docsEnUrl(const QString& host, int docsPort);

} // namespace ServerAddress
