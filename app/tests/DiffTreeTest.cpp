// The folder tree of changed paths: collapsed folder chains, folders before files, the file
// manager's name order, untracked folders, odd slashes, and the files below a node.
#include <gtest/gtest.h>

#include <QLocale>

#include "Model/Diff/DiffTree.hpp"

namespace {

// "name<id>" for a file, "name<id>[children]" for a folder.
std::string shape(const QList<DiffTree>& nodes) {
    std::string out;
    for (const DiffTree& node : nodes) {
        // Nodes are joined by single spaces; a folder's id starts with "dir:" and ends in a slash,
        // as the rows below show.
        out +=
            (out.empty() ? "" : " ") + node.name.toStdString() + "<" + node.id.toStdString() + ">";
        // Only folders have children, so a file never gets brackets.
        if (node.children)
            out += "[" + shape(*node.children) + "]";
    }
    return out;
}

}  // namespace

TEST(DiffTree, BuildsFoldersBeforeFilesAndCollapsesSingleFolderChains) {
    struct Row {
        const char* name;
        QStringList paths;
        const char* shape;
    };
    // Worked case: in "a/b/c.txt", "a/b/d.txt", "e.txt", folder a holds only b, so the two merge
    // into "a/b" with id "dir:a/b/", and that folder comes before the file e.txt.
    const Row rows[] = {
        {"no paths", {}, ""},
        {"paths without parts", {"", "/", "//"}, ""},
        {"a chain collapses",
         {"a/b/c.txt", "a/b/d.txt", "e.txt"},
         "a/b<dir:a/b/>[c.txt<a/b/c.txt> d.txt<a/b/d.txt>] e.txt<e.txt>"},
        {"a deep single file", {"x/y/z/f"}, "x/y/z<dir:x/y/z/>[f<x/y/z/f>]"},
        {"a folder holding a file does not collapse",
         {"a/f", "a/b/g"},
         "a<dir:a/>[b<dir:a/b/>[g<a/b/g>] f<a/f>]"},
        {"a collapse stops where a folder has two children",
         {"a/b/c/f", "a/b/d/g"},
         "a/b<dir:a/b/>[c<dir:a/b/c/>[f<a/b/c/f>] d<dir:a/b/d/>[g<a/b/d/g>]]"},
        {"an untracked folder at the top", {"src/"}, "src/<src/>"},
        {"an untracked folder inside a folder", {"docs/new/"}, "docs<dir:docs/>[new/<docs/new/>]"},
        {"digits compare by value",
         {"file10", "file9", "file1"},
         "file1<file1> file9<file9> file10<file10>"},
        {"case does not decide the order", {"b", "A", "a2", "B1"}, "A<A> a2<a2> b<b> B1<B1>"},
        {"folders first, each group by name",
         {"z.txt", "b/x", "a.txt", "A/y"},
         "A<dir:A/>[y<A/y>] b<dir:b/>[x<b/x>] a.txt<a.txt> z.txt<z.txt>"},
        {"doubled and leading slashes keep the path as the id",
         {"/abs//x"},
         "abs<dir:abs/>[x</abs//x>]"},
        {"a path given twice gives two nodes", {"d/f", "d/f"}, "d<dir:d/>[f<d/f> f<d/f>]"},
        {"equal names keep the order they came in",
         {"q/Read", "q/read"},
         "q<dir:q/>[Read<q/Read> read<q/read>]"},
    };
    // Each row builds a fresh tree, and the trace names the row that fails.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shape(DiffTree::build(row.paths)), row.shape);
    }
}

TEST(DiffTree, ListsTheFilesAtAndBelowANodeInTreeOrder) {
    // At the top, folder a comes before the file "top", so the tree has two nodes.
    const auto tree = DiffTree::build({"a/f", "a/b/g", "top", "a/b/c/h"});
    ASSERT_EQ(tree.size(), 2);
    // Files are listed depth first, and a folder's files come before the node's own: a/b's h and g
    // come before a/f.
    EXPECT_EQ(tree[0].files(), QStringList({"a/b/c/h", "a/b/g", "a/f"}));
    EXPECT_EQ(tree[1].files(), QStringList({"top"}));
    // The first child of a is folder a/b, because folders sort before the file f.
    EXPECT_EQ((*tree[0].children)[0].files(), QStringList({"a/b/c/h", "a/b/g"}));
}
