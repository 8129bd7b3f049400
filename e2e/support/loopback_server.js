// A server on the loopback address that records every request it gets: a page that must reach
// nothing outside the program is checked against an empty list.
import http from 'node:http';

export async function startLoopbackServer() {
  const served = [];
  const server = http.createServer((request, response) => {
    served.push(request.url);
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.end('reached');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { served, origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}
