// The frames of the wrapper's configuration and description operations,
// written once over a small interface that the wrapper implements:
//
//   saveConfiguration  body of FgQvWrapper::saveConfig  (0 or -5001)
//   loadConfiguration  body of FgQvWrapper::loadConfig  (0, -2076 or -5000)
//   getParameterInfoXML body of FgQvWrapper::getParameterInfoXML
//                      (declared in ParameterInfoBuilderXML.h)
//
// Each frame stores its result through ConfigurationHost::setLastError before
// returning it (getParameterInfoXML only returns it; the wrapper stores it).
// The frames take no lock: the wrapper holds its own lock around the call and
// must not re-enter its set or get from the host callbacks.
// None of them lets an exception out; the host callbacks must not throw.
//
// The process locale is never touched: numbers are written and read with the
// bytes of the "C" locale.
#pragma once

#include <kelo/formats/ConfigFileParser.h>

#include <cstdint>
#include <string>

namespace kelo::formats {

class ConfigurationHost {
  public:
    virtual ~ConfigurationHost() = default;
    virtual std::string vendorName() = 0;    // header key "Hersteller"
    virtual std::string appletName() = 0;    // header key "Typ", compared on load
    virtual std::string appletVersion() = 0; // header key "Version"
    virtual int32_t appletId() = 0;          // header key "LoadAppletId"
    // The per-port sections, after the header.
    virtual void writeParameters(Fg_ConfigFileParser& parser) = 0;
    // Reads and applies the per-port sections; false when a key is missing
    // or unusable.
    virtual bool readParameters(Fg_ConfigFileParser& parser) = 0;
    virtual void setLastError(int32_t code) = 0;
};

// Writes the header and the host's sections to a temporary file beside the
// named one and renames it over that name once complete (a link of that
// name is replaced, not followed). 0; -5001 when the name lacks ".mcf", the
// file cannot be created, or any line could not be written, was refused
// (line break or unstorable text) or the file could not be closed; the
// previous file is then left as it was.
int32_t saveConfiguration(ConfigurationHost& host, const char* fileName);

// Checks the file and its header ("Hersteller" present, "Typ" equal to the
// host's applet name, "AktivePort" in the header section), then lets the host
// read its sections. 0; -2076 when the name lacks ".mcf" or the file is
// missing, unreadable or a directory; -5000 when a check or the host's
// reading fails (what the host applied before the failure stays in force).
int32_t loadConfiguration(ConfigurationHost& host, const char* fileName);

} // namespace kelo::formats
