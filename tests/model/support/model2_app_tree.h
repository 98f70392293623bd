// A small application outline with one of each kind of section that the
// searches, walks and classifications look at.
#pragma once

#include <cstring>

#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/outline_header.h"
#include "model_world.h"
#include "tree_builder.h"

namespace modeltest {

inline HITEM Named(HITEM parent, WORD type, const char* text) {
  HITEM h = AppendChild(parent, type);
  if (h && text) ItemStoreAttr(h, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
  return h;
}

// root
//   app
//     globals
//       formats / remark, fmt
//       intFunctions / fn1, fn2
//       extFunctions / lib / ext1, ext2 ; lib2 ; udvMaps / udvA, udvB
//       menus (NamedPopupMenuList) / menuG
//       resources / res1
//     form                       own segment
//       formContents / field, child (ChildTable / tableContents / childCol)
//       toolBar / toolBarContents / button
//       formMenus / menuF
//     table                      own segment
//       tableContents / remark, col0, col1
//     mdi
//       mdiContents / mdiForm / mdiFormContents / mdiField
//     dialog
//     query (VantorTableWindow)
class AppTree : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = Root();
    app = AppendInOwnSegment(root, itype::Application);
    tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
    globals = AppendChild(app, itype::Globals);
    formats = AppendChild(globals, itype::Formats);
    AppendChild(formats, itype::Remark);
    fmt = Named(formats, itype::NumberFormat, "0.00");
    intFunctions = AppendChild(globals, itype::IntFunctions);
    fn1 = Named(intFunctions, itype::IntFunName, "One");
    fn2 = Named(intFunctions, itype::IntFunName, "Two");
    extFunctions = AppendChild(globals, itype::ExtFunctions);
    lib = Named(extFunctions, itype::LibraryName, "lib.dll");
    ext1 = Named(lib, itype::ExtFunName, "E1");
    ext2 = Named(lib, itype::ExtFunName, "E2");
    lib2 = Named(extFunctions, itype::LibraryName, "empty.dll");
    udvMaps = AppendChild(extFunctions, itype::UDVMaps);
    udvA = Named(udvMaps, itype::Remark, "MapA");  // the type does not matter to the lookup
    udvB = Named(udvMaps, itype::Remark, "MapB");
    menus = AppendChild(globals, itype::NamedPopupMenuList);
    menuG = Named(menus, itype::NamedPopupMenu, "Global");
    resources = AppendChild(globals, itype::Resources);
    res1 = AppendChild(resources, itype::Remark);
    form = AppendInOwnSegment(app, itype::FormWindow);
    formContents = AppendChild(form, itype::FormContents);
    field = AppendChild(formContents, itype::Field);
    child = AppendChild(formContents, itype::ChildTable);
    childContents = AppendChild(child, itype::TableContents);
    childCol = AppendChild(childContents, itype::TableColumn);
    toolBar = AppendChild(form, itype::FormToolBar);
    toolBarContents = AppendChild(toolBar, itype::FormContents);
    button = AppendChild(toolBarContents, itype::PushButton);
    formMenus = AppendChild(form, itype::NamedPopupMenuList);
    menuF = Named(formMenus, itype::NamedPopupMenu, "Form");
    table = AppendInOwnSegment(app, itype::TableWindow);
    tableContents = AppendChild(table, itype::TableContents);
    AppendChild(tableContents, itype::Remark);
    col0 = AppendChild(tableContents, itype::TableColumn);
    col1 = AppendChild(tableContents, itype::TableColumn);
    mdi = AppendChild(app, itype::MDIWindow);
    mdiContents = AppendChild(mdi, itype::MDIContents);
    mdiForm = AppendChild(mdiContents, itype::FormWindow);
    mdiFormContents = AppendChild(mdiForm, itype::FormContents);
    mdiField = AppendChild(mdiFormContents, itype::Field);
    dialog = AppendChild(app, itype::DialogBox);
    query = AppendChild(app, itype::VantorTableWindow);
  }
  HITEM root, app, globals, formats, fmt, intFunctions, fn1, fn2, extFunctions, lib, ext1, ext2, lib2, udvMaps,
      udvA, udvB, menus, menuG, resources, res1, form, formContents, field, child, childContents, childCol, toolBar,
      toolBarContents, button, formMenus, menuF, table, tableContents, col0, col1, mdi, mdiContents, mdiForm,
      mdiFormContents, mdiField, dialog, query;
};

}  // namespace modeltest
