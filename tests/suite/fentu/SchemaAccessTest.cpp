// Every table and view of the data model opens through its thread's managers on the full schema,
// so a description and the database never disagree about a column the managers select.
#include <gtest/gtest.h>

#include "platform/window/Prompts.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/Registry.h"

namespace FENTU {
namespace {

TEST(SchemaAccess, EveryTableAndViewOpensAndWalksItsFirstKey) {
    database::Fixture fixture;
    fixture.Site("S1").Header("S1", 1).Line("S1", 1, 1, "C1");
    UseConnection(fixture.Release());
    window::RecordingPrompter prompter;
    window::ScopedPrompter scoped(prompter);

    for (const data::TableDesc* t : tables::AllTables()) {
        FILEMANAGER& file = FileManager(t->name);
        EXPECT_EQ(file.Open(), Level_Benign) << t->name << ": " << file.ErrorText();
        if (!t->keys.empty()) {
            file.Buffer().Clear();
            file.Set(t->keys[0].name);
            int rc = file.Next();
            EXPECT_TRUE(rc == Level_Benign || rc == RecordNotAvailable)
                << t->name << ": " << file.ErrorText();
        }
        file.Close();
    }
    EXPECT_TRUE(prompter.Calls().empty());

    // The fixture's line is found by its key through the name-found manager.
    FILEMANAGER& lines = FileManager("INTRANSDTL");
    lines.Buffer().Clear();
    lines.Buffer().Set(*lines.Desc().FieldIndex("SiteID"), std::string("S1"));
    lines.Buffer().Set(*lines.Desc().FieldIndex("Sys"), std::int64_t{1});
    lines.SetRange("KEY1", 2);
    EXPECT_EQ(lines.Next(), Level_Benign);
    EXPECT_EQ(sql::AsText(lines.Buffer().Get(*lines.Desc().FieldIndex("ItemID"))), "C1");
    CloseConnection();
}

}  // namespace
}  // namespace FENTU
