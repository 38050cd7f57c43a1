// The header every exchange file of the program starts with: below the root
// element an "Application" element with the text variables "APP"
// ("Ombrix"), "IO" (the file's purpose), "VER" (the program's version text)
// and "DATE" (the local date and time of writing, long form).
//
// The version text comes through a hook that the application fills once at
// start-up; until then (and in tools without the application) it is
// "11,0,1000,0".
#pragma once

#include "core/CString.h"

class XML;
struct XMLElement;

using XmlVersionProvider = CString (*)();

// Installs the provider (null restores the built-in text); returns the one
// it replaces.
XmlVersionProvider SetXmlVersionProvider(XmlVersionProvider provider);
CString GetXmlVersionText();

// Appends the "Application" element to the parent; null when it could not
// be made.
XMLElement* WriteXmlApplication(XML* doc, XMLElement* parent, const char* purpose);
