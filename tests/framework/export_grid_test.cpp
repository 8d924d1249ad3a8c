/*
 * Exercises the export of a grid to an Excel file, from the save dialog to the completion message.
 * A path is asked for first, its extension is checked, an existing file needs a yes, and only then
 * is the table written under a busy cursor. Most tests replace the dialogs with a recorder that
 * plays back queued answers, so the answers must be queued before the export is called. Files go
 * to a temporary folder, whose contents are then checked for what was written and for what was
 * left alone.
 */
#include "framework/export_grid.h"
#include "platform/core/errors.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/platform/export/shipped_loads_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::ui;
using namespace export_testing;

namespace {

const QString kCompleted = QStringLiteral("Exportação do grid concluída.");
const QString kReplace = QStringLiteral("Arquivo já existe. Deseja substituí-lo?");

class ExportGridTest : public testing::Test {
protected:
    // The shared recorder, not a copy: its lists and counters build up over several exports in one
    // test, which is why the loops reset it.
    testing_support::RecordingServices &ui = testing_support::services();
    QTemporaryDir folder;
    const ExportTable grid = shippedLoadsTable(3);

    // Queues one answer for the next save dialog and returns the same path for checking. An answer
    // serves one dialog; with none queued the dialog counts as cancelled.
    QString chooseFile(const QString &name)
    {
        const QString path = folder.filePath(name);
        ui.saveAnswers.push_back(path);
        return path;
    }
};

TEST_F(ExportGridTest, AsksWithTheExcelDialogAndCancellingDoesNothing)
{
    ExportGrid(grid);
    ASSERT_EQ(ui.saveRequests.size(), 1);
    const SaveFileRequest &request = ui.saveRequests.first();
    EXPECT_EQ(request.title, QStringLiteral("Exportar dados do grid"));
    EXPECT_EQ(request.filter, QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"));
    // The index counts from 1, so this preselects the XLSX entry of the filter above.
    EXPECT_EQ(request.filterIndex, 1);
    // The literal text "Null", not an absent value. A name that ends in ".Null" is among those
    // refused further down.
    EXPECT_EQ(request.defaultExtension, QStringLiteral("Null"));

    int built = 0; // a costly table is not even built when the user cancels
    // This form takes a function that builds the table. The counter shows that it is not called
    // until a file has been chosen.
    ExportGrid([&] {
        ++built;
        return grid;
    });
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

TEST_F(ExportGridTest, WritesTheFormatOfTheExtensionInAnyLetterCase)
{
    struct Case {
        const char *name;
        const char *magic;
    };
    // The signature depends on the extension alone: XLSX is a ZIP package and begins with PK, XLS
    // is a compound file with its own header. "f.v2.Xls" shows that only the part after the last
    // dot decides.
    const Case cases[] = {{"a.xlsx", "PK\x03\x04"}, {"b.XLSX", "PK\x03\x04"}, {"c.xLsX", "PK\x03\x04"},
                          {"d.xls", "\xD0\xCF\x11\xE0"}, {"e.XLS", "\xD0\xCF\x11\xE0"}, {"f.v2.Xls", "\xD0\xCF\x11\xE0"}};
    for (const Case &c : cases) {
        // Drops the messages and counters of the previous case, so the counts of 1 below refer to
        // this export only.
        ui.reset();
        const QString file = chooseFile(QString::fromUtf8(c.name));
        ExportGrid(grid);
        EXPECT_EQ(fileBytes(file).left(4), QByteArray(c.magic)) << c.name;
        ASSERT_EQ(ui.messages.size(), 1) << c.name;
        EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
        EXPECT_EQ(ui.messages[0].text, kCompleted);
        EXPECT_EQ(ui.messages[0].buttons, ButtonOk);
        EXPECT_EQ(ui.busyDepth, 0);
        EXPECT_EQ(ui.busyCount, 1);
    }
    // What was written is the grid, read back by an independent reader.
    const QJsonObject book = readWorkbook(folder.filePath(QStringLiteral("a.xlsx")));
    EXPECT_EQ(cellAt(sheetAt(book, 0), 0, 10)[QStringLiteral("v")].toString(), QStringLiteral("Veículo"));
    // The 3 is the number of loads asked of shippedLoadsTable(3); the rest are the rows the sheet
    // has around them.
    EXPECT_EQ(sheetAt(book, 0)[QStringLiteral("nrows")].toInt(), 2 + 3 + 1);
}

TEST_F(ExportGridTest, RefusesOtherExtensionsAfterTheDialogWritingNothing)
{
    // Each name tries a different way of missing the extension: another type, none at all, the
    // dialog's "Null", a dot that belongs to the folder, and a supported extension that is not the
    // last one.
    for (const char *name : {"dados.csv", "dados", "dados.Null", "pasta.xls/dados", "dados.xlsx.bak"}) {
        ui.reset();
        const QString file = folder.filePath(QString::fromUtf8(name));
        ui.saveAnswers.push_back(file);
        try {
            ExportGrid(grid);
            ADD_FAILURE() << name << ": no error";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Extensão de arquivo não suportada!")) << name;
        }
        // One request was made, so the refusal comes after the dialog and not in place of it.
        EXPECT_EQ(ui.saveRequests.size(), 1);
        EXPECT_TRUE(ui.messages.isEmpty()) << name;
    }
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

// The desktop's own save dialog: a name typed without extension takes the one of the file type
// chosen there; a name typed with another extension keeps it and is refused.
TEST_F(ExportGridTest, ANameTypedWithoutExtensionTakesTheChosenFileType)
{
    struct Case {
        const char *typed;
        int fileTypeDowns;  // Down keys in the file type list from the preselected first type
        const char *written;
    };
    // "cargas" with no Down key keeps the first type and becomes cargas.xlsx; "outra" with one
    // Down key moves to the second and becomes outra.xls. "dados.csv" keeps its own extension, and
    // the null result marks it as refused.
    const Case cases[] = {{"cargas", 0, "cargas.xlsx"}, {"outra", 1, "outra.xls"}, {"dados.csv", 0, nullptr}};
    for (const Case &c : cases) {
        // With the recorder removed, the export opens real Qt dialogs, which the scripted user
        // then operates.
        platform::ui::setServices(nullptr);  // Qt's dialogs
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            // These are the object names Qt gives the controls of its own file dialog, so the
            // lookup works only with that dialog and not with a native one.
            auto *fileType = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(fileType && name);
            for (int i = 0; i < c.fileTypeDowns; ++i)
                QTest::keyClick(fileType, Qt::Key_Down);
            name->setText(folder.filePath(QString::fromUtf8(c.typed)));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // A written file brings up a second modal window, which would block the export if nothing
        // closed it. The refused name ends in an error without one, so nothing is queued for it.
        if (c.written)
            user.closeNextModal();  // the completion message
        try {
            ExportGrid(grid);
            EXPECT_TRUE(c.written) << c.typed << ": no error";
        } catch (const platform::Error &e) {
            EXPECT_FALSE(c.written) << c.typed;
            EXPECT_EQ(e.message(), QStringLiteral("Extensão de arquivo não suportada!"));
        }
        // Puts the recorder back on both the success and the refusal path, since later tests read
        // their messages from it.
        platform::ui::setServices(&ui);
    }
    EXPECT_EQ(filesIn(folder.path()), (QStringList{QStringLiteral("cargas.xlsx"), QStringLiteral("outra.xls")}));
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("cargas.xlsx"))).left(4), QByteArray("PK\x03\x04"));
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("outra.xls"))).left(4), QByteArray("\xD0\xCF\x11\xE0"));
}

TEST_F(ExportGridTest, DecliningToReplaceLeavesTheFileAndShowsNothingMore)
{
    const QString file = chooseFile(QStringLiteral("cargas.xlsx"));
    writeBytes(file, "previous");
    ui.messageAnswers.push_back(ButtonNo);
    ExportGrid(grid);
    // The question is the only message, so declining ends the export quietly, with neither a
    // completion nor an error.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(ui.messages[0].text, kReplace);
    EXPECT_EQ(ui.messages[0].buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(fileBytes(file), QByteArray("previous"));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("cargas.xlsx")});
}

TEST_F(ExportGridTest, AcceptingToReplaceWritesOverTheFile)
{
    const QString file = chooseFile(QStringLiteral("cargas.XLS"));
    writeBytes(file, "previous");
    ui.messageAnswers.push_back(ButtonYes);
    ExportGrid(grid);
    // The question comes first and the completion second; the new signature then shows that the
    // old content is gone.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, kReplace);
    EXPECT_EQ(ui.messages[1].text, kCompleted);
    EXPECT_EQ(fileBytes(file).left(4), QByteArray("\xD0\xCF\x11\xE0"));
}

TEST_F(ExportGridTest, AFailedWriteRaisesKeepsThePreviousFileAndShowsNoCompletion)
{
    for (const char *name : {"cargas.xlsx", "cargas.xls"}) {
        ui.reset();
        const QString file = chooseFile(QString::fromUtf8(name));
        writeBytes(file, "previous");
        // 3000 loads are used so that the output passes the 32 KB limit below and the write breaks
        // off; the 3 of the fixture's table would be too few to rely on.
        const ExportTable large = shippedLoadsTable(3000);
        try {
            // Lives only inside the try block, so the limit has ended before the handler runs and
            // the file is read back. The old content is written before it starts.
            const FileSizeLimit limit(32 * 1024); // the disk fills up during the write
            ExportGrid(large);
            ADD_FAILURE() << name << ": no error";
        } catch (const platform::Error &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo"))) << e.what();
        }
        EXPECT_EQ(fileBytes(file), QByteArray("previous")) << name;
        ASSERT_EQ(ui.messages.size(), 1) << name; // the replace question only
        EXPECT_EQ(ui.messages[0].text, kReplace);
        EXPECT_EQ(ui.busyDepth, 0);
    }
    // Exactly the two earlier files remain, so a failed write leaves no partial or temporary file
    // behind.
    EXPECT_EQ(filesIn(folder.path()), (QStringList{QStringLiteral("cargas.xls"), QStringLiteral("cargas.xlsx")}));
}

TEST_F(ExportGridTest, AskExportFileReturnsTheFullPathOrNothing)
{
    EXPECT_EQ(AskExportFile(), QString()); // cancelled

    ui.saveAnswers.push_back(QStringLiteral("relativo.xlsx"));
    // A relative answer is resolved against the current directory, so callers get a path that
    // stays valid if that directory changes later.
    EXPECT_EQ(AskExportFile(), QDir::current().absoluteFilePath(QStringLiteral("relativo.xlsx")));
    EXPECT_TRUE(ui.messages.isEmpty());

    const QString existing = chooseFile(QStringLiteral("existe.xls"));
    writeBytes(existing, "x");
    ui.messageAnswers.push_back(ButtonNo);
    EXPECT_EQ(AskExportFile(), QString());
    // The first call used up its answer, so the same name is queued again. This time the
    // replacement is accepted and the path comes back; asking alone writes nothing.
    chooseFile(QStringLiteral("existe.xls"));
    ui.messageAnswers.push_back(ButtonYes);
    EXPECT_EQ(AskExportFile(), existing);
}

} // namespace
