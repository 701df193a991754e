// A started applet's port as its XML describes it, and the check that the
// XML loads into a GenICam consumer (where one is installed) with a node for
// every value node of the port's tree.
#pragma once

#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/ParameterTree.h>

#ifdef KELO_HAVE_ARAVIS
#include <arv.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace kelo::features::test {

inline std::string portXml(kelo::testing::AppletLibrary& library, Fg_Struct* fg, int32_t port) {
    uint64_t size = 0;
    EXPECT_EQ(library.Fg_getParameterInfoXML(fg, port, nullptr, &size), 0);
    std::string text(size, '\0');
    EXPECT_EQ(library.Fg_getParameterInfoXML(fg, port, text.data(), &size), 0);
    text.resize(strnlen(text.c_str(), text.size()));
    return text;
}

#ifdef KELO_HAVE_ARAVIS
inline void expectXmlLoadsIntoAGenicamConsumer(kelo::testing::AppletLibrary& library, Fg_Struct* fg, int32_t port) {
    std::string text = portXml(library, fg, port);
    ArvGc* genicam = arv_gc_new(nullptr, text.data(), text.size());
    ASSERT_NE(genicam, nullptr) << "port " << port;
    size_t checked = 0;
    kelo::testing::walk(library.Fg_getParameterInfo(fg, port), [&](const ParameterInfoNode& node) {
        if (node.type == PI_NODE_UINT32 || node.type == PI_NODE_ENUMERATION || node.type == PI_NODE_STRING ||
            node.type == PI_NODE_DOUBLE) {
            EXPECT_NE(arv_gc_get_node(genicam, node.name), nullptr) << node.name << " port " << port;
            ++checked;
        }
    });
    EXPECT_GT(checked, 100u);
    g_object_unref(genicam);
}
#endif

} // namespace kelo::features::test
