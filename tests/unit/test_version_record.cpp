// The version record, read back from the program file that carries it, as
// Windows' Explorer would.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Reads the version record of the running test program itself: GetModuleFileNameA with a null
// module gives the path of the program file.
class VersionRecord : public ::testing::Test {
protected:
    void SetUp() override {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
        // A size of zero means the file carries no version record; ASSERT stops the test before an
        // empty buffer is used.
        ASSERT_GT(size, 0u);
        record.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, record.data()));
    }
    std::string text(const char* name) {
        void* value = nullptr;
        UINT length = 0;
        // The block key is the language 0407 followed by code page 1252 in hex (04E4), the same
        // pair the Translation entry is expected to hold.
        const std::string query = std::string("\\StringFileInfo\\040704E4\\") + name;
        if (!VerQueryValueA(record.data(), query.c_str(), &value, &length))
            return "(missing)";
        // The value is read up to its terminating NUL; length is not used.
        return static_cast<const char*>(value);
    }
    std::vector<char> record;
};

TEST_F(VersionRecord, HoldsTheNumbersTheLanguageAndTheTexts) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00010001u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation[0], 0x0407); // German (Germany)
    EXPECT_EQ(translation[1], 1252);   // Western

    EXPECT_EQ(text("ProductName"), "Talvern Software Download");
    EXPECT_EQ(text("CompanyName"), "Talvern");
    EXPECT_EQ(text("FileVersion"), "1.0.1.1");
    EXPECT_EQ(text("ProductVersion"), "1.0.1.1");
    EXPECT_EQ(text("FileDescription"), "Erste Version");
    EXPECT_EQ(text("Comments"), "Erste Kundenversion");
}

} // namespace
