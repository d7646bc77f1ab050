#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>

#include <string>
#include <vector>

// Picture comparisons for every test that holds one picture against another: pixel for pixel, in
// device pixels. A failure says how many pixels differ and where the first few are, and leaves the
// actual picture, the expected one and a map of the differences in a folder for looking at.
namespace support {

struct PictureDiff {
    bool sameSize = true;
    long count = 0;             // differing pixels
    std::vector<QPoint> first;  // the first few of them, row by row
};

PictureDiff diffPictures(const QImage& actual, const QImage& expected);

// Where failing comparisons leave their pictures: $XELT_PICTURE_FAILURES, else picture-failures
// in the working directory (ctest runs each test in its build folder).
QString failureFolder();

// name says what is compared and names the files written on failure (name-actual.png,
// name-expected.png, name-diff.png); hint is added to the failure message.
testing::AssertionResult samePicture(const QImage& actual, const QImage& expected,
                                     const std::string& name, const std::string& hint = {});

// A reviewed reference picture or text in the source tree, compared exactly (the text file's
// last line ends in a line break that the text itself does not have). A missing reference
// fails like a changed one, with the same hint on how to make it.
testing::AssertionResult matchesReferencePicture(const QImage& actual, const QString& path,
                                                 const std::string& hint);
testing::AssertionResult matchesReferenceText(const QString& actual, const QString& path,
                                              const std::string& hint);

}  // namespace support
