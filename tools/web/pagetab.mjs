// SPDX-License-Identifier: MIT
// A tab over a page object of playwright-core or puppeteer-core, whose
// pages speak nearly the same language; each engine adds its own tap and
// resize.
export class PageTab {
  constructor(page) {
    this.page = page;
    this.problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error') {
        const url = m.location()?.url;
        this.problems.push(`console error: ${m.text()}${url ? ` (${url})` : ''}`);
      }
    });
    page.on('pageerror', (e) => this.problems.push(`page error: ${e.message}`));
  }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  back() { return this.page.goBack(); }
  url() { return this.page.url(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  key(name) { return this.page.keyboard.press(name); }
  focus() { return this.page.bringToFront(); }
  screenshot(path) { return this.page.screenshot({ path }); }
  close() { return this.page.close(); }
}
