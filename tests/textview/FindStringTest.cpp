// Find Next String and Find Previous String: the selected text, or the word at the caret,
// searched down or up from the Search menu, the toolbar and Ctrl+F3 / Ctrl+Shift+F3.

#include "../editview/MarkedEditHarness.h"
#include "resources/CommandIds.h"

namespace
{
class FindStringTest : public CMarkedEditFixture
{
};
} // namespace

TEST_F(FindStringTest, Rows)
{
    ExpectRows({
        {"f|oo bar foo", Keys("Ctrl+F3"), "foo bar [foo|^]"},
        {"foo bar f|oo", Keys("Ctrl+Shift+F3"), "[foo|^] bar foo"},
        {"f|oo bar foo", {Command(ID_FIND_NEXT_STRING)}, "foo bar [foo|^]"},
        {"foo bar fo|o", {Command(ID_FIND_PREVIOUS_STRING)}, "[foo|^] bar foo"},
        // A selection is searched as it stands, not widened to a word.
        {"[ba|]r baz", Keys("Ctrl+F3"), "bar [ba|^]z"},
        {"foo | bar", Keys("Ctrl+F3"), "foo | bar"},
    });
}
