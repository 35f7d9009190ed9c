/*
 * Holds the browser side of a web page as two raw string constants, a script and a style sheet.
 * The script reads the sequence number from data-seq, sends it with each POST to /event along with
 * the X-Kv-Event header, and takes the number each answer returns; a stale answer reloads the
 * page. Inputs are sent by data-tag with a prefix for each kind: t for text, c for a checkbox as 1
 * or 0, and s for a chosen radio or list value (-1 when none). The busy box appears after 150 ms,
 * and a request still open after 30 s is aborted, which ends the page.
 */
#include "web/WebClient.h"

namespace kv::web {

// Posts one event at a time with the page's sequence number and the values
// of its inputs, and applies the answer: a new page, changed controls (HTML
// made and escaped by the server, inserted as markup, never run), browser
// messages as dialogs, or the end of the session. Events that arrive while
// one is under way wait; a lost server ends the page with a message.
const char kWebClientScript[] = R"JS((function () {
  'use strict';
  var page = document.getElementById('kv-page');
  var busy = document.getElementById('kv-busy');
  var dialog = document.getElementById('kv-dialog');
  var dialogText = document.getElementById('kv-dialog-text');
  var seq = page.getAttribute('data-seq');
  var queue = [], running = false, ended = false, messages = [];

  function showNextMessage() {
    if (dialog.open || messages.length === 0) return;
    dialogText.textContent = messages.shift();
    dialog.showModal();
  }
  document.getElementById('kv-dialog-ok').addEventListener('click', function () {
    dialog.close();
    showNextMessage();
  });
  dialog.addEventListener('close', showNextMessage);

  function endPage(text) {
    ended = true;
    queue = [];
    page.textContent = '';
    var p = document.createElement('div');
    p.className = 'kv-ended';
    p.textContent = text;
    page.removeAttribute('style');
    page.appendChild(p);
    busy.hidden = true;
  }

  function inputs(body) {
    var list = page.querySelectorAll('[data-in]');
    for (var i = 0; i < list.length; i++) {
      var e = list[i], tag = e.getAttribute('data-tag'), kind = e.getAttribute('data-in');
      if (e.disabled) continue;
      if (kind === 't') body.append('t' + tag, e.value);
      else if (kind === 'c') body.append('c' + tag, e.checked ? '1' : '0');
      else if (kind === 'r') { if (e.checked) body.append('s' + tag, e.value); }
      else if (kind === 's') body.append('s' + tag, String(e.selectedIndex < 0 ? -1 : e.options[e.selectedIndex].value));
    }
    var user = document.getElementById('kv-user'), pass = document.getElementById('kv-pass');
    if (user) body.append('user', user.value);
    if (pass) body.append('pass', pass.value);
  }

  function apply(answer) {
    if (answer.seq !== undefined) seq = String(answer.seq);
    if (answer.end !== undefined) { endPage(answer.end); return; }
    if (answer.stale) { location.reload(); return; }
    if (answer.page) {
      document.title = answer.page.title;
      document.body.style.background = answer.page.bg || '';
      page.setAttribute('style', answer.page.style);
      page.innerHTML = answer.page.html;
      window.scrollTo(0, 0);
    }
    if (answer.set) {
      for (var i = 0; i < answer.set.length; i++) {
        var old = document.getElementById(answer.set[i][0]);
        if (!old) continue;
        var t = document.createElement('template');
        t.innerHTML = answer.set[i][1];
        old.replaceWith(t.content);
      }
    }
    if (answer.focus) {
      // SetFocus: the object's own input (a box holds it).
      var box = document.getElementById(answer.focus);
      var field = box && (box.matches('input,textarea,select,button') ? box
                                                                       : box.querySelector('input,textarea,select,button'));
      if (field && !field.disabled) field.focus();
    }
    if (answer.msgs) { messages = messages.concat(answer.msgs); showNextMessage(); }
  }

  function pump() {
    if (running || ended || queue.length === 0) return;
    running = true;
    var ev = queue.shift();
    var body = new URLSearchParams();
    body.append('seq', seq);
    body.append('ev', ev.kind);
    if (ev.tag !== undefined) body.append('tag', ev.tag);
    if (ev.arg !== undefined) body.append('arg', ev.arg);
    inputs(body);
    var timer = setTimeout(function () { busy.hidden = false; }, 150);
    var abort = new AbortController();
    var limit = setTimeout(function () { abort.abort(); }, 30000);
    fetch('/event', { method: 'POST', body: body, credentials: 'same-origin', signal: abort.signal,
                      headers: { 'X-Kv-Event': '1' } })
      .then(function (r) {
        if (r.status === 503) return { end: 'The server is busy. Please try again later.' };
        if (!r.ok) return { end: 'The session has ended.' };
        return r.json();
      })
      .then(apply)
      .catch(function () { endPage('The connection to the server was lost.'); })
      .finally(function () {
        clearTimeout(timer); clearTimeout(limit);
        busy.hidden = true; running = false; pump();
      });
  }

  function post(kind, tag, arg) {
    if (ended) return;
    queue.push({ kind: kind, tag: tag, arg: arg });
    pump();
  }

  page.addEventListener('click', function (e) {
    var t = e.target;
    if (!(t instanceof Element)) return;
    if (t.id === 'kv-login') { post('login'); return; }
    if (t.id === 'kv-cancel') { post('cancel'); return; }
    var nav = t.closest('[data-nav]');
    if (nav && !nav.disabled) { post('nav', nav.getAttribute('data-tag'), nav.getAttribute('data-nav')); return; }
    var row = t.closest('[data-row]');
    if (row) { post('row', row.getAttribute('data-tag'), row.getAttribute('data-row')); return; }
    var c = t.closest('[data-click]');
    if (c && !c.disabled) post('click', c.getAttribute('data-tag'));
  });
  page.addEventListener('change', function (e) {
    var t = e.target;
    if (!(t instanceof Element)) return;
    if (t.hasAttribute('data-change')) post('click', t.getAttribute('data-tag'));
    else if (t.hasAttribute('data-onchange')) post('change', t.getAttribute('data-tag'));
  });
  page.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' && e.target instanceof Element && (e.target.id === 'kv-user' || e.target.id === 'kv-pass'))
      post('login');
  });
  page.addEventListener('mouseover', function (e) {
    var r = e.target instanceof Element ? e.target.closest('[data-over]') : null;
    if (r && !r.hasAttribute('data-bg')) { r.setAttribute('data-bg', r.style.background); r.style.background = r.getAttribute('data-over'); }
  });
  page.addEventListener('mouseout', function (e) {
    var r = e.target instanceof Element ? e.target.closest('[data-over]') : null;
    if (r && r.hasAttribute('data-bg') && !r.contains(e.relatedTarget)) { r.style.background = r.getAttribute('data-bg'); r.removeAttribute('data-bg'); }
  });
})();
)JS";

// Each object's .kv-o box is placed absolutely inside #kv-page, and the control in it fills the
// box at 100% with border-box sizing. The box's size is therefore the control's size, border
// included. Labels, check texts and errors keep their stored spacing through white-space pre. Row
// hover colours are swapped by the script's mouseover handler, not by a rule here.
const char kWebClientStyle[] = R"CSS(html, body { margin: 0; padding: 0; }
body { font-family: Tahoma, 'Liberation Sans', Arial, sans-serif; font-size: 8pt; overflow: auto; }
#kv-page { position: relative; min-width: 1px; min-height: 1px; }
.kv-o { position: absolute; overflow: hidden; box-sizing: border-box; }
.kv-o > button, .kv-o > input, .kv-o > textarea, .kv-o > select, .kv-o > .kv-label, .kv-o > .kv-fill, .kv-o > .kv-grid {
  width: 100%; height: 100%; box-sizing: border-box; margin: 0; }
.kv-o > textarea { resize: none; }
.kv-label { white-space: pre; overflow: hidden; }
.kv-check { display: flex; align-items: center; height: 100%; white-space: pre; cursor: default; }
.kv-check input { margin: 0 4px 0 0; }
.kv-bevel { margin: 0; border: 0; border-top: 1px solid #a0a0a0; border-bottom: 1px solid #ffffff; }
.kv-chart { border: 1px solid #808080; background: #ffffff; }
.kv-grid { overflow: auto; }
.kv-grid table { border-collapse: collapse; width: 100%; }
.kv-grid.kv-frame { border: 1px solid #808080; }
.kv-grid table.kv-lines th, .kv-grid table.kv-lines td { border: 1px solid #c0c0c0; }
.kv-grid th, .kv-grid td { padding: 1px 4px; white-space: nowrap; }
.kv-row { cursor: pointer; }
.kv-link { text-decoration: underline; color: #0000ee; }
.kv-nav { display: flex; height: 100%; }
.kv-nav button { flex: 1; min-width: 0; padding: 0; white-space: nowrap; overflow: hidden; }
.kv-error { white-space: pre; padding: 2px; }
.kv-login { display: inline-grid; gap: 8px; margin: 24px; padding: 16px; border: 1px solid #c0c0c0; font-size: 10pt; }
.kv-login label { display: grid; gap: 2px; }
.kv-login-title { font-weight: bold; }
.kv-login-buttons { display: flex; gap: 8px; justify-content: flex-end; }
.kv-ended { margin: 24px; font-size: 12pt; white-space: pre-wrap; }
#kv-busy { position: fixed; top: 8px; right: 8px; padding: 4px 10px; background: #ffffe1; border: 1px solid #808080; }
dialog#kv-dialog { max-width: 80vw; }
#kv-dialog-text { white-space: pre-wrap; }
)CSS";

}  // namespace kv::web
