#pragma once

#include <functional>
#include <string>

#include "banner/credit.h"
#include "banner/flight.h"
#include "platform/controls.h"
#include "platform/datewatch.h"
#include "platform/form.h"
#include "platform/timer.h"

// The one window of the program. It owns every control and, in their Tag fields, all of the
// program's state: the calculator mode (Edit1), the four reveal counters (Image1, Image2, Image4,
// Image5), the flight phase (Image7) and the credit state (Button4). Its handlers wire the
// controls to the calculator, the pages and the banner, which know nothing of the window.
class TForm1 : public TForm {
  public:
    // dates: where the date watch learns when the date can turn; tests give it a near midnight.
    explicit TForm1(DateWatch::Sources dates = DateWatch::systemSources());

    TLabel* Label1;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;
    TImage* Image1;
    TImage* Image2;
    TTimer* Timer1;
    TImage* Image3;
    TImage* Image4;
    TImage* Image5;
    TEdit* Edit1;
    TLabel* Label2;
    TLabel* Label3;
    TEdit* Edit2;
    TEdit* Edit3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TImage* Image7;
    TImage* Image6;
    TImage* Image8;
    TMemo* Memo1;
    TLabel* Label11;
    TImage* Image9;
    TPaintBox* PaintBox1;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;

    void reclama();
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

    // The count as a screen reader says it ("Результат равен 43949268", "Нет результата, эр
    // больше ка"), worked out from k, r and the topic.
    QString spokenResult() const;

    // Where the date check reads today's short date; tests put a fixed text here.
    std::function<std::string()> ShortDate;

    // What the date watch runs when the date may have turned: the date check, as a tick runs it.
    void dateChanged();

    // Puts Timer1 to sleep while no tick can change what the window shows (no reveal runs and the
    // banner is hidden, or the window does not show), and wakes it, having run the ticks it owes,
    // when that changes. Every tick and every change of exposure calls it.
    void pace();

  private:
    void createControls();
    void placeControls();
    void selectTopic(int topic);
    // The page routine of all four topics: draws the page into the topic's page picture.
    void drawTopicPage(int topic);
    void recalculate();
    bool revealing() const;
    // Runs the ticks Timer1 owes from its sleep, with bounded work: the ticks of running reveals
    // one by one, at most 441 of them; the flight steps after them at once.
    void catchUp();
    void reportCount();

    // Draws the flight into the banner only while it shows.
    banner::Flight flight_;
    banner::DateCheck dateCheck_;
    DateWatch* dateWatch_ = nullptr;
    bool everExposed_ = false;
};

// A control of the window as a field of TForm1, as the window's tables and its tests hold them.
template <class Control>
using FieldOf = Control* TForm1::*;
