// The listed methods this version has no implementation of, as
// "Family.Method" (the object type's or system object's name). The list
// can only shrink: tests/player/UnimplementedMethodsTest.cpp fails when a
// method of it gets an implementation or another one lacks it.
#pragma once
#include <set>
#include <string>

namespace kv::test {

inline const std::set<std::string> kUnimplementedMethods = {
    "Balloon.GetAlpha", "Balloon.GetText", "Balloon.SetAlpha", "Balloon.SetText",
    "DBChart.AddValue", "DBChart.ClearValue", "DBChart.DeleteValue", "DBChart.SetValue",
    "FadeButton.GetAlpha", "FadeButton.GetCaption", "FadeButton.SetAlpha", "FadeButton.SetCaption",
    "FadeLabel.GetAlpha", "FadeLabel.GetCaption", "FadeLabel.SetAlpha", "FadeLabel.SetCaption",
    "FlashPlayer.Back", "FlashPlayer.Forward", "FlashPlayer.GetFileName", "FlashPlayer.Play",
    "FlashPlayer.Rewind", "FlashPlayer.SetFileName", "FlashPlayer.Stop",
    "MediaPlayer.Close", "MediaPlayer.Pause", "MediaPlayer.Play", "MediaPlayer.SetFileName", "MediaPlayer.Stop",
    "Note.GetAlpha", "Note.GetText", "Note.SetAlpha", "Note.SetText",
    "PDFReader.LoadFile",
    "RepLabel.SetCaption",
    "RepMemo.SetText",
    "Report.ExportExcelFile", "Report.ExportPDFFile", "Report.ExportRichTextFile", "Report.ExportTextFile",
    "Report.Preview", "Report.Print", "Report.PrinterSetup",
    "Shape.GetAlpha", "Shape.GetText", "Shape.SetAlpha", "Shape.SetText",
    "SlideShow.First", "SlideShow.GetCount", "SlideShow.GetFileNames", "SlideShow.GetFolder",
    "SlideShow.GetIndex", "SlideShow.GetInterval", "SlideShow.Last", "SlideShow.LoadImageFile",
    "SlideShow.Next", "SlideShow.Play", "SlideShow.Prior", "SlideShow.SetFolder", "SlideShow.SetIndex",
    "SlideShow.SetInterval", "SlideShow.Stop",
    "Text.GetAlpha", "Text.GetText", "Text.SetAlpha", "Text.SetText",
    "WebBrowser.GoBack", "WebBrowser.GoForward", "WebBrowser.Navigate", "WebBrowser.Refresh", "WebBrowser.Stop",
};

}  // namespace kv::test
