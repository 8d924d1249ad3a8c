// The lookup singletons' lifecycle as the module's start-up and release drive it.
#include "lookup/lookup_dialogs.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool allNull() { return !F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 && !F_PesquisaGlobal5Report; }

TEST(LookupSingletons, createdOnceHiddenAndReleasedInOrder)
{
    lookup::CreateLookupDialogs();
    ASSERT_FALSE(!F_PesquisaGlobal || !F_PesquisaGlobal2 || !F_PesquisaGlobal5 || !F_PesquisaGlobal5Report);
    EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
    TF_PesquisaGlobal5 *first = F_PesquisaGlobal5;
    lookup::CreateLookupDialogs();  // never re-created
    EXPECT_EQ(F_PesquisaGlobal5, first);

    // Each variable is already null while its dialog is destroyed, and the ones before it are gone.
    QList<int> seen;
    QObject::connect(F_PesquisaGlobal2, &QObject::destroyed, [&] {
        seen << (F_PesquisaGlobal == nullptr) << (F_PesquisaGlobal2 == nullptr) << (F_PesquisaGlobal5 != nullptr);
    });
    lookup::DestroyLookupDialogs();
    EXPECT_EQ(seen, (QList<int>{1, 1, 1}));
    EXPECT_TRUE(allNull());
    lookup::DestroyLookupDialogs();  // a second release destroys nothing
    EXPECT_TRUE(allNull());
}

TEST(LookupSingletons, theOwnerTakesThemAlong)
{
    auto *owner = new QWidget;
    lookup::CreateLookupDialogs(owner);
    EXPECT_EQ(F_PesquisaGlobal5Report->parentWidget(), owner);
    EXPECT_TRUE(F_PesquisaGlobal5Report->isWindow());
    delete owner;
    EXPECT_TRUE(allNull());

    auto *plainOwner = new QObject;
    lookup::CreateLookupDialogs(plainOwner);
    EXPECT_FALSE(allNull());
    delete plainOwner;
    EXPECT_TRUE(allNull());
}

} // namespace
